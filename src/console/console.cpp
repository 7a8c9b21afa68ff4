// The console's grid and its operations, the key queue, and the ends common
// to every attachment (Ctrl-Break, the fatal error, program end).
#include "console/console.h"

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <deque>
#include <iterator>
#include <new>

#include "console/attachment.h"
#include "text/dos_numbers.h"

ConsoleGrid Screen;
std::uint8_t TextAttribute = 0x07;

namespace {

// None until the program (or a test) attaches one.
const ConsoleAttachment* attached = nullptr;
// Keys typed ahead, at most KeyQueueLimit.
std::deque<std::uint8_t> keyQueue;
// Set from the terminal's signal handler too, hence a sig_atomic_t.
volatile std::sig_atomic_t breakPending = 0;
bool ending = false;  // the break report is being written: no second break

void scrollUp() {
  std::copy(&Screen.cells[1][0], &Screen.cells[0][0] + ScreenRows * ScreenColumns, &Screen.cells[0][0]);
  std::fill(std::begin(Screen.cells[ScreenRows - 1]), std::end(Screen.cells[ScreenRows - 1]), Cell{' ', TextAttribute});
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

void AttachConsole(const ConsoleAttachment& attachment) { attached = &attachment; }
const ConsoleAttachment& AttachedConsole() { return *attached; }

void ConsoleStart() {
  for (auto& row : Screen.cells)
    for (auto& cell : row) cell = Cell{};
  Screen.column = 1;
  Screen.row = 1;
  Screen.shape = CursorShape::Underline;
  TextAttribute = 0x07;
  breakPending = 0;
  ending = false;
  keyQueue.clear();
  attached->start();
}

void ConsoleWrite(std::uint8_t ch) {
  checkBreak();
  attached->written(ch);
  switch (ch) {
    case 7:  // the bell: nothing in the grid, a beep on the terminal
      attached->bell();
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
  attached->written(ch);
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
  std::fill(&Screen.cells[0][0], &Screen.cells[0][0] + ScreenRows * ScreenColumns, Cell{' ', TextAttribute});
  Screen.column = 1;
  Screen.row = 1;
}

void ClearLineEnd() {
  Cell* row = Screen.cells[Screen.row - 1];
  std::fill(row + Screen.column - 1, row + ScreenColumns, Cell{' ', TextAttribute});
}

void SetCursorShape(CursorShape shape) { Screen.shape = shape; }

void PushKeyCode(std::uint8_t code) {
  if (keyQueue.size() < static_cast<std::size_t>(KeyQueueLimit)) keyQueue.push_back(code);
}
int KeyQueueRoom() { return KeyQueueLimit - static_cast<int>(keyQueue.size()); }
void SignalBreak() { breakPending = 1; }

int NextKey() {
  checkBreak();
  while (keyQueue.empty()) {
    attached->flush(Screen);
    if (!attached->waitForInput(Screen, -1)) break;
    checkBreak();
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

void ConsoleFlush() { attached->flush(Screen); }

void EndProgram(int code, EndKind kind, const std::string& farewell) {
  attached->end(Screen, code, kind, farewell);
  std::exit(code);  // an attachment's end does not come back; should it, the program still ends
}

namespace {

std::string fatalErrorNote;
std::string (*fatalErrorAdvice)(int number, const std::string& user) = nullptr;

// Memory set aside at the start, given back when the memory runs out, so
// that the report and the terminal's restoring have some to work with.
char* memoryReserve = nullptr;
int memoryMayRunShort = 0;

void memoryRanOut() {
  delete[] memoryReserve;
  memoryReserve = nullptr;
  if (memoryMayRunShort > 0) throw std::bad_alloc();
  std::set_new_handler(nullptr);
  FatalIoError(DosOutOfMemory, "memory allocation", "");  // its words name no one
}

}  // namespace

MemoryMayRunShort::MemoryMayRunShort() { ++memoryMayRunShort; }
MemoryMayRunShort::~MemoryMayRunShort() {
  // Set aside again for the next time, if it was spent (and can be had).
  if (!memoryReserve) memoryReserve = new (std::nothrow) char[64 * 1024];
  --memoryMayRunShort;
}

void ReportOutOfMemory() {
  if (!memoryReserve) memoryReserve = new (std::nothrow) char[64 * 1024];
  std::set_new_handler(memoryRanOut);
}

void SetFatalErrorNote(const std::string& note) { fatalErrorNote = note; }

void SetFatalErrorAdvice(std::string (*advice)(int number, const std::string& user)) { fatalErrorAdvice = advice; }

void FatalIoError(int number, const std::string& place, const std::string& user) {
  ending = true;
  ConsoleWrite(RuntimeErrorReport(number, place));
  ConsoleLineEnd();
  // What it means, in words, and what of the run's work stands.
  if (fatalErrorAdvice) {
    ConsoleWrite(fatalErrorAdvice(number, user));
    ConsoleLineEnd();
  }
  if (!fatalErrorNote.empty()) {
    ConsoleWrite(fatalErrorNote);
    ConsoleLineEnd();
  }
  EndProgram(number, EndKind::LeftShowing);
}
