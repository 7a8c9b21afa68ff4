// The attachment of the commands: no screen, no keys, the real clock.
#include "attachments/streams_console.h"

#include <chrono>
#include <cstdlib>
#include <thread>

#include "attachments/terminal.h"
#include "system/streams.h"
#include "text/cp437.h"

namespace {

void nothing() {}
void shown(const ConsoleGrid&) {}
bool noInput(const ConsoleGrid&, int) { return false; }
void notWritten(std::uint8_t) {}

// The rows written, as text lines: the report and the lines under it.
[[noreturn]] void end(const ConsoleGrid& grid, int code, EndKind, const std::string& farewell) {
  std::string text;
  for (int row = 0; row < ScreenRows; ++row) {
    std::string line;
    for (int column = 0; column < ScreenColumns; ++column) line += Cp437ToUtf8(grid.cells[row][column].ch);
    line.erase(line.find_last_not_of(' ') + 1);
    if (!line.empty()) text += "glixcfg: " + line + "\n";
  }
  if (!farewell.empty()) text += farewell + "\n";
  WriteStandardError(text);
  std::exit(code);
}

void sleepFor(const ConsoleGrid&, std::int64_t ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

}  // namespace

const ConsoleAttachment StreamsConsole = {
    .start = nothing,
    .flush = shown,
    .waitForInput = noInput,
    .written = notWritten,
    .bell = nothing,
    .screenSaved = shown,
    .end = end,
    .milliseconds = RealMilliseconds,
    .sleep = sleepFor,
};
