#include "support/memory_console.h"

#include <deque>
#include <new>

#include "console/attachment.h"
#include "console/snapshot.h"
#include "output/ansi.h"
#include "runtime/runtime.h"

namespace {

// Keys the test typed ahead, handed to the console one at a time as it waits
// for input, so that none is left in the console's own queue when a test
// ends early.
std::deque<std::uint8_t> typed;
std::string transcript;
std::vector<std::string> edgeRows;
std::int64_t virtualMs = 0;

void memoryStart() {
  transcript.clear();
  edgeRows.clear();
}
void memoryFlush(const ConsoleGrid&) {}

bool memoryWaitForInput(const ConsoleGrid&, int timeoutMs) {
  if (!typed.empty() && KeyQueueRoom() > 0) {
    PushKeyCode(typed.front());
    typed.pop_front();
    return true;
  }
  if (timeoutMs > 0) virtualMs += timeoutMs;
  // No key will ever come: input has ended.
  return timeoutMs >= 0;
}

void memoryWritten(std::uint8_t ch) {
  transcript.push_back(static_cast<char>(ch));
  // Told before the console acts on it: a glyph about to land in the last
  // column (the controls move the cursor and fill no cell).
  const bool control = ch == 7 || ch == 8 || ch == 10 || ch == 13;
  if (!control && Screen.column == ScreenColumns) edgeRows.push_back(RowText(Screen.row));
}
void memoryBell() {}
void memoryScreenSaved(const ConsoleGrid&) {}
void memoryEnd(const ConsoleGrid&, int code, EndKind kind, const std::string& farewell) {
  throw ProgramEnd{code, kind, farewell};
}

std::int64_t memoryMilliseconds() { return virtualMs; }
void memorySleep(const ConsoleGrid&, std::int64_t ms) { virtualMs += ms; }

const ConsoleAttachment MemoryConsole = {
    .start = memoryStart,
    .flush = memoryFlush,
    .waitForInput = memoryWaitForInput,
    .written = memoryWritten,
    .bell = memoryBell,
    .screenSaved = memoryScreenSaved,
    .end = memoryEnd,
    .milliseconds = memoryMilliseconds,
    .sleep = memorySleep,
};

}  // namespace

void ResetMemoryConsole() {
  AttachConsole(MemoryConsole);
  typed.clear();
  transcript.clear();
  edgeRows.clear();
  // As at a program's start: no advice or note under a report, and the end
  // of the memory not yet reported (RunProgram arms it).
  SetFatalErrorAdvice(nullptr);
  SetFatalErrorNote("");
  std::set_new_handler(nullptr);
}

void StartMemoryConsole(const std::string& keys) {
  ResetMemoryConsole();
  ConsoleStart();
  AllocateSnapshot();
  QueueKeys(keys);
  StartEscapeInterpreter();
}

void QueueKeys(const std::string& codes) {
  for (char ch : codes) typed.push_back(static_cast<std::uint8_t>(ch));
}

int QueuedKeyCount() { return static_cast<int>(typed.size()) + KeyQueueLimit - KeyQueueRoom(); }

std::string& MemoryConsoleLog() { return transcript; }

const std::vector<std::string>& RowsWrittenToTheEdge() { return edgeRows; }

std::string RowText(int row) {
  std::string text;
  for (int c = 0; c < ScreenColumns; ++c) text.push_back(static_cast<char>(Screen.cells[row - 1][c].ch));
  return text;
}

std::uint8_t CellAttr(int column, int row) { return Screen.cells[row - 1][column - 1].attr; }

std::int64_t VirtualMilliseconds() { return virtualMs; }

int ExitCodeOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const ProgramEnd& end) {
    return end.code;
  }
  return -1;
}

std::string ScreenDump() {
  std::string dump;
  for (int row = 1; row <= ScreenRows; ++row) {
    std::string line = RowText(row);
    while (!line.empty() && line.back() == ' ') line.pop_back();
    dump += line + "\n";
  }
  return dump;
}
