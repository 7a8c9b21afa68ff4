// The console's grid and its operations, the key queue, and the two
// attachments' common ends (Ctrl-Break, the fatal error, program end).
#include "platform/console.h"

#include <csignal>
#include <deque>

#include "platform/clock.h"
#include "platform/terminal.h"

ConsoleGrid Screen;
std::uint8_t TextAttribute = 0x07;

namespace {

ConsoleKind chosenKind = ConsoleKind::Terminal;
// Keys typed ahead. The PC's buffer held 15; this one holds plenty, and the
// attachments read no input while it is full, so piped keys are read as
// they are used and endless input costs no memory.
constexpr std::size_t KeyQueueLimit = 4096;
std::deque<std::uint8_t> keyQueue;
// Set from the terminal's signal handler too, hence a sig_atomic_t.
volatile std::sig_atomic_t breakPending = 0;
bool ending = false;  // the break report is being written: no second break
bool terminalUp = false;
std::string memoryLog;

bool inMemory() { return chosenKind == ConsoleKind::Memory; }

void scrollUp() {
  for (int r = 0; r + 1 < ScreenRows; ++r)
    for (int c = 0; c < ScreenColumns; ++c) Screen.cells[r][c] = Screen.cells[r + 1][c];
  for (int c = 0; c < ScreenColumns; ++c) Screen.cells[ScreenRows - 1][c] = Cell{' ', TextAttribute};
}

void lineDown() {
  if (Screen.row < ScreenRows)
    ++Screen.row;
  else
    scrollUp();
}

// Ctrl-Break: pending keys are dropped, "^C" and a line end are written, and
// the program ends with the screen left showing.
[[noreturn]] void breakProgram() {
  ending = true;
  keyQueue.clear();
  ConsoleWrite(std::string("^C"));
  ConsoleLineEnd();
  EndProgram(ExitBreak, EndKind::LeftShowing);
}

void checkBreak() {
  if (breakPending && !ending) breakProgram();
}

void putCell(std::uint8_t ch) {
  Screen.cells[Screen.row - 1][Screen.column - 1] = Cell{ch, TextAttribute};
  if (Screen.column < ScreenColumns) {
    ++Screen.column;
  } else {
    Screen.column = 1;
    lineDown();
  }
}

}  // namespace

void ChooseConsole(ConsoleKind kind) { chosenKind = kind; }
ConsoleKind ChosenConsole() { return chosenKind; }

void ConsoleStart() {
  for (auto& row : Screen.cells)
    for (auto& cell : row) cell = Cell{};
  Screen.column = 1;
  Screen.row = 1;
  Screen.shape = CursorShape::Underline;
  TextAttribute = 0x07;
  breakPending = 0;
  ending = false;
  // Keys a test queued before the start stay queued.
  if (inMemory())
    memoryLog.clear();
  else {
    TerminalStart();
    terminalUp = true;
  }
}

bool TerminalAttached() { return terminalUp; }

void ConsoleWrite(std::uint8_t ch) {
  checkBreak();
  if (inMemory()) memoryLog.push_back(static_cast<char>(ch));
  switch (ch) {
    case 7:  // the bell: nothing in the grid, a beep on the terminal
      if (terminalUp) TerminalBell();
      break;
    case 8:
      if (Screen.column > 1) --Screen.column;
      break;
    case 10:
      lineDown();
      break;
    case 13:
      Screen.column = 1;
      break;
    default:
      putCell(ch);
  }
}

void ConsoleWriteGlyph(std::uint8_t ch) {
  checkBreak();
  if (inMemory()) memoryLog.push_back(static_cast<char>(ch));
  putCell(ch);
}

void ConsoleWrite(const std::string& text) {
  for (char ch : text) ConsoleWrite(static_cast<std::uint8_t>(ch));
}

void ConsoleLineEnd() {
  ConsoleWrite(std::uint8_t{13});
  ConsoleWrite(std::uint8_t{10});
}

void MoveCursor(int column, int row) {
  if (column < 1 || column > ScreenColumns || row < 1 || row > ScreenRows) return;
  Screen.column = column;
  Screen.row = row;
}

int CursorColumn() { return Screen.column; }
int CursorRow() { return Screen.row; }

void SetTextColour(int colour) {
  colour &= 0xFF;
  std::uint8_t background = TextAttribute & 0x70;
  if (colour < 16)
    TextAttribute = static_cast<std::uint8_t>(background | colour);
  else
    TextAttribute = static_cast<std::uint8_t>(0x80 | background | (colour & 15));
}

void SetBackColour(int colour) {
  TextAttribute = static_cast<std::uint8_t>((TextAttribute & 0x8F) | ((colour & 7) << 4));
}

void ClearScreen() {
  for (auto& row : Screen.cells)
    for (auto& cell : row) cell = Cell{' ', TextAttribute};
  Screen.column = 1;
  Screen.row = 1;
}

void ClearLineEnd() {
  for (int c = Screen.column; c <= ScreenColumns; ++c)
    Screen.cells[Screen.row - 1][c - 1] = Cell{' ', TextAttribute};
}

void SetCursorShape(CursorShape shape) { Screen.shape = shape; }

void PushKeyCode(std::uint8_t code) {
  if (keyQueue.size() < KeyQueueLimit) keyQueue.push_back(code);
}
int KeyQueueRoom() { return static_cast<int>(KeyQueueLimit - keyQueue.size()); }
void SignalBreak() { breakPending = 1; }

int NextKey() {
  checkBreak();
  if (!inMemory()) {
    while (keyQueue.empty()) {
      TerminalFlush();
      if (!TerminalPollInput(-1)) break;
      checkBreak();
    }
  }
  if (keyQueue.empty()) {
    // Nothing more can come: say so below the last screen and stop.
    EndProgram(ExitInputEnded, EndKind::LeftShowing, "glixcfg: input ended while a key was awaited.");
  }
  std::uint8_t code = keyQueue.front();
  keyQueue.pop_front();
  // Ctrl-C typed at a key read is the Ctrl-Break.
  if (code == 3) breakProgram();
  return code;
}

void ConsoleFlush() {
  if (!inMemory()) TerminalFlush();
}

void EndProgram(int code, EndKind kind, const std::string& farewell) {
  if (inMemory()) throw ProgramEnd{code, kind, farewell};
  TerminalEnd(code, kind, farewell);
}

void FatalIoError(int number, const std::string& place) {
  ending = true;
  ConsoleWrite("Runtime error " + std::to_string(number) + " at " + place + ".");
  ConsoleLineEnd();
  EndProgram(number, EndKind::LeftShowing);
}

// ---- In-memory console --------------------------------------------------

void ResetMemoryConsole() {
  keyQueue.clear();
  breakPending = 0;
  ending = false;
  memoryLog.clear();
}

void QueueKeys(const std::string& codes) {
  for (char ch : codes) keyQueue.push_back(static_cast<std::uint8_t>(ch));
}

int QueuedKeyCount() { return static_cast<int>(keyQueue.size()); }

std::string& MemoryConsoleLog() { return memoryLog; }

std::string RowText(int row) {
  std::string text;
  for (int c = 0; c < ScreenColumns; ++c) text.push_back(static_cast<char>(Screen.cells[row - 1][c].ch));
  return text;
}

std::uint8_t CellAttr(int column, int row) { return Screen.cells[row - 1][column - 1].attr; }
