// The ANSI escape interpreter: gathering a sequence after an escape, and
// performing it on the console when its final character arrives.
#include "output/ansi.h"

#include "console/console.h"
#include "console/pc_colours.h"
#include "output/ansi_state.h"

namespace {

// What the interpreter remembers between characters, lists and calls.
struct AnsiColourState {
  bool collecting = false;           // characters are being gathered into EscapeBuffer
  bool blink = false;                // code 5 seen in this writer call
  bool bold = false;                 // code 1 seen in this writer call
  bool resetSeen = false;            // the current code list held a 0
  bool otherCodeSeen = false;        // ... a 0, 2, 5, 30-37 or 40-47
  bool foreSeen = false;             // ... a foreground code 30-37
  bool backSeen = false;             // ... a background code 40-47
  bool afterEsc = false;             // the character before was an escape
  std::uint16_t escSavedColumn = 0;  // kept by ESC[s, for the whole run
  std::uint16_t escSavedRow = 0;
  std::uint16_t foreIndex = 0;  // ANSI number (0-7) of the last foreground code
};

AnsiColourState ColourState;
// What has been gathered since the escape: "[" first, then the parameters
// and, once complete, the final character. The escape itself is not kept.
ShortText EscapeBuffer;

// The characters that end a sequence: 14, A, B, C, D, H, J, K, f, k, m, s, u.
const std::string_view EscapeEnders =
    "\x0e"
    "ABCDHJKfkmsu";

void runEscape(const ShortText& sequence);
void applyAnsiCode(int code);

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
  if (st.resetSeen) {
    if (!st.foreSeen) {
      SetTextColour(7);
      if (!st.backSeen) SetBackColour(0);
      st.foreIndex = 7;
    }
    if (st.bold && !st.foreSeen) SetTextColour(pcColour(st.foreIndex, true));
    if (st.blink && !st.foreSeen) SetTextColour(pcColour(st.foreIndex) + Blinking);
    if (st.blink && st.bold && !st.foreSeen) SetTextColour(pcColour(st.foreIndex, true) + Blinking);
    if (st.foreSeen && !st.backSeen) SetBackColour(0);
  }
  // A list of nothing but bold and codes without effect (the empty list
  // too) brightens the last ANSI foreground.
  if (!st.otherCodeSeen) SetTextColour(pcColour(st.foreIndex, true));
  if (st.bold && !st.foreSeen) SetTextColour(pcColour(st.foreIndex, true));
  st.resetSeen = false;
  st.otherCodeSeen = false;
  st.foreSeen = false;
  st.backSeen = false;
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
      applyAnsiCode(code);
    }
    ++i;
  } while (i < n);
  closeCodeList();
}

// The escape did not start a sequence: it shows as its glyph, and the
// character after it is swallowed.
void strayEscape() {
  ColourState.blink = false;
  ColourState.bold = false;
  ColourState.collecting = false;
  EscapeBuffer.clear();
  ConsoleWrite(std::uint8_t{27});
}

}  // namespace

void ResetEscapeState() {
  // AfterEsc keeps its value: it only matters once an escape sets it again.
  ColourState.collecting = false;
  EscapeBuffer.clear();
  ColourState.bold = false;
  ColourState.blink = false;
}

void BeginEscape() {
  ColourState.collecting = true;
  ColourState.afterEsc = true;
}

bool EscapeCollecting() { return ColourState.collecting; }

void CollectEscape(std::uint8_t ch) {
  if (ColourState.afterEsc && ch != '[') {
    strayEscape();
    return;
  }
  ColourState.afterEsc = false;
  EscapeBuffer.push_back(static_cast<char>(ch));
  if (ch == 13) {
    // A carriage return abandons the sequence; it is not written either.
    ColourState.collecting = false;
    EscapeBuffer.clear();
    return;
  }
  if (EscapeEnders.find(static_cast<char>(ch)) != std::string_view::npos) {
    ColourState.collecting = false;
    runEscape(EscapeBuffer);
    EscapeBuffer.clear();
  }
}

namespace {

void runEscape(const ShortText& s) {
  // Gathered sequences start with "[" and end in their final character.
  if (s.size() < 2) return;
  switch (s.back()) {
    case 'K':
    case 'k':
      ClearLineEnd();
      break;
    case 's':
      ColourState.escSavedColumn = static_cast<std::uint16_t>(CursorColumn());
      ColourState.escSavedRow = static_cast<std::uint16_t>(CursorRow());
      break;
    case 'u':
      // Before any ESC[s this is column 0, row 0, which the console ignores.
      MoveCursor(ColourState.escSavedColumn, ColourState.escSavedRow);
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

void applyAnsiCode(int code) {
  AnsiColourState& st = ColourState;
  if (code == 0) {
    st.resetSeen = true;
    st.otherCodeSeen = true;
    st.bold = false;
    st.blink = false;
  } else if (code == 1) {
    st.bold = true;
  } else if (code == 2) {
    ClearScreen();
    st.otherCodeSeen = true;
  } else if (code == 5) {
    st.blink = true;
    st.otherCodeSeen = true;
  } else if (code >= 30 && code <= 37) {
    st.otherCodeSeen = true;
    st.foreSeen = true;
    st.foreIndex = static_cast<std::uint16_t>(code - 30);
    SetTextColour(pcColour(st.foreIndex, st.bold) + (st.blink ? Blinking : 0));
  } else if (code >= 40 && code <= 47) {
    st.otherCodeSeen = true;
    st.backSeen = true;
    SetBackColour(pcColour(code - 40));
  }
}

}  // namespace

void StartEscapeInterpreter() {
  ColourState = AnsiColourState{};
  EscapeBuffer.clear();
}

int LastForegroundCode() { return ColourState.foreIndex; }
const ShortText& GatheredSequence() { return EscapeBuffer; }
