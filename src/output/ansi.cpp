// The ANSI escape interpreter: gathering a sequence after an escape, and
// performing it on the console when its final character arrives.
#include "output/ansi.h"

#include "console/console.h"
#include "console/pc_colours.h"

AnsiColourState ColourState;
ShortText EscapeBuffer;

const std::string_view EscapeEnders =
    "\x0e"
    "ABCDHJKfkmsu";

namespace {

constexpr int Blinking = 128;

// An ANSI colour (0-7) as the PC's, dim or bright.
int pcColour(int ansi, bool bright = false) { return PcAnsiColour[ansi] + (bright ? PcBright : 0); }

// Sequences are read by 1-based position, s[1] being the "[".
char at(const ShortText& s, std::size_t position) { return s[position - 1]; }

bool isDigit(char ch) { return ch >= '0' && ch <= '9'; }
int digitValue(char ch) { return ch - '0'; }

// A one- or two-digit number starting at a position that holds a digit.
// The position after it is read only when it lies within the sequence.
int numberAt(const ShortText& s, std::size_t position) {
  int value = digitValue(at(s, position));
  if (position + 1 <= s.size() && isDigit(at(s, position + 1))) value = value * 10 + digitValue(at(s, position + 1));
  return value;
}

// The count of A, B, C and D: only positions 2 and 3 are read.
int moveCount(const ShortText& s) { return isDigit(at(s, 2)) ? numberAt(s, 2) : 1; }

// A move that would pass an edge is dropped whole, not shortened.
void moveBy(int columns, int rows) {
  const int column = CursorColumn() + columns;
  const int row = CursorRow() + rows;
  if (column < 1 || column > ScreenColumns || row < 1 || row > ScreenRows) return;
  MoveCursor(column, row);
}

// H and f: the one character between row and column is skipped, whatever
// it is, so "12;40", "12,40" and "12x40" all mean row 12, column 40.
void moveTo(const ShortText& s) {
  const std::size_t n = s.size();
  int row = 1;
  std::size_t columnStart = 3;
  if (isDigit(at(s, 2))) {
    row = numberAt(s, 2);
    columnStart = isDigit(at(s, 3)) ? 5 : 4;
  }
  int column = 1;
  if (columnStart < n && isDigit(at(s, columnStart))) column = numberAt(s, columnStart);
  // A 0 or a position beyond the screen is ignored by the console.
  MoveCursor(column, row);
}

// After every m or J list. Each SetTextColour replaces the one before, so
// where several rules apply the last one wins.
void closeCodeList() {
  AnsiColourState& st = ColourState;
  if (st.ResetSeen) {
    if (!st.ForeSeen) {
      SetTextColour(7);
      if (!st.BackSeen) SetBackColour(0);
      st.ForeIndex = 7;
    }
    if (st.Bold && !st.ForeSeen) SetTextColour(pcColour(st.ForeIndex, true));
    if (st.Blink && !st.ForeSeen) SetTextColour(pcColour(st.ForeIndex) + Blinking);
    if (st.Blink && st.Bold && !st.ForeSeen) SetTextColour(pcColour(st.ForeIndex, true) + Blinking);
    if (st.ForeSeen && !st.BackSeen) SetBackColour(0);
  }
  // A list of nothing but bold and codes without effect (the empty list
  // too) brightens the last ANSI foreground.
  if (!st.OtherCodeSeen) SetTextColour(pcColour(st.ForeIndex, true));
  if (st.Bold && !st.ForeSeen) SetTextColour(pcColour(st.ForeIndex, true));
  st.ResetSeen = false;
  st.OtherCodeSeen = false;
  st.ForeSeen = false;
  st.BackSeen = false;
}

// m and J share this reader, which is why ESC[2J and ESC[2m both clear the
// screen. A parameter is one or two digits; a non-digit right after a
// one-digit parameter goes with it, and three digits read as two codes.
void runCodeList(const ShortText& s) {
  const std::size_t n = s.size();
  std::size_t i = 2;
  do {
    if (isDigit(at(s, i))) {
      int code = digitValue(at(s, i));
      ++i;
      if (isDigit(at(s, i))) code = code * 10 + digitValue(at(s, i));
      ApplyAnsiCode(code);
    }
    ++i;
  } while (i < n);
  closeCodeList();
}

// The escape did not start a sequence: it shows as its glyph, and the
// character after it is swallowed.
void strayEscape() {
  ColourState.Blink = false;
  ColourState.Bold = false;
  ColourState.Collecting = false;
  EscapeBuffer.clear();
  ConsoleWrite(std::uint8_t{27});
}

}  // namespace

void ResetEscapeState() {
  // AfterEsc keeps its value: it only matters once an escape sets it again.
  ColourState.Collecting = false;
  EscapeBuffer.clear();
  ColourState.Bold = false;
  ColourState.Blink = false;
}

void BeginEscape() {
  ColourState.Collecting = true;
  ColourState.AfterEsc = true;
}

bool EscapeCollecting() { return ColourState.Collecting; }

void CollectEscape(std::uint8_t ch) {
  if (ColourState.AfterEsc && ch != '[') {
    strayEscape();
    return;
  }
  ColourState.AfterEsc = false;
  EscapeBuffer.push_back(static_cast<char>(ch));
  if (ch == 13) {
    // A carriage return abandons the sequence; it is not written either.
    ColourState.Collecting = false;
    EscapeBuffer.clear();
    return;
  }
  if (EscapeEnders.find(static_cast<char>(ch)) != std::string_view::npos) {
    ColourState.Collecting = false;
    RunEscape(EscapeBuffer);
    EscapeBuffer.clear();
  }
}

void RunEscape(const ShortText& s) {
  // Gathered sequences start with "[" and end in their final character.
  if (s.size() < 2) return;
  switch (s.back()) {
    case 'K':
    case 'k':
      ClearLineEnd();
      break;
    case 's':
      ColourState.EscSavedColumn = static_cast<std::uint16_t>(CursorColumn());
      ColourState.EscSavedRow = static_cast<std::uint16_t>(CursorRow());
      break;
    case 'u':
      // Before any ESC[s this is column 0, row 0, which the console ignores.
      MoveCursor(ColourState.EscSavedColumn, ColourState.EscSavedRow);
      break;
    case 'm':
    case 'J':
      runCodeList(s);
      break;
    case 'C':
      moveBy(moveCount(s), 0);
      break;
    case 'D':
      moveBy(-moveCount(s), 0);
      break;
    case 'A':
      moveBy(0, -moveCount(s));
      break;
    case 'B':
      moveBy(0, moveCount(s));
      break;
    case 'H':
    case 'f':
      moveTo(s);
      break;
    case 14:
      // Shown as it was gathered, not through the writer, then a line end.
      ConsoleWrite(s);
      ConsoleLineEnd();
      break;
    default:
      break;
  }
}

void ApplyAnsiCode(int code) {
  AnsiColourState& st = ColourState;
  if (code == 0) {
    st.ResetSeen = true;
    st.OtherCodeSeen = true;
    st.Bold = false;
    st.Blink = false;
  } else if (code == 1) {
    st.Bold = true;
  } else if (code == 2) {
    ClearScreen();
    st.OtherCodeSeen = true;
  } else if (code == 5) {
    st.Blink = true;
    st.OtherCodeSeen = true;
  } else if (code >= 30 && code <= 37) {
    st.OtherCodeSeen = true;
    st.ForeSeen = true;
    st.ForeIndex = static_cast<std::uint16_t>(code - 30);
    SetTextColour(pcColour(st.ForeIndex, st.Bold) + (st.Blink ? Blinking : 0));
  } else if (code >= 40 && code <= 47) {
    st.OtherCodeSeen = true;
    st.BackSeen = true;
    SetBackColour(pcColour(code - 40));
  }
}

void StartEscapeInterpreter() {
  ColourState = AnsiColourState{};
  EscapeBuffer.clear();
}
