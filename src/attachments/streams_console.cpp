// The attachment of the commands: no screen, no keys, the real clock, and
// the fatal error's report on standard error.
#include "attachments/streams_console.h"

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "attachments/terminal.h"
#include "runtime/hooks.h"
#include "system/streams.h"
#include "text/cp437.h"

namespace {

void shown(const ConsoleGrid&) {}
bool noInput(const ConsoleGrid&, int) { return false; }
void nothing() {}
void notShown(std::uint8_t) {}

// A line of the report, cut where it holds a line end of its own, each piece
// that holds anything a line of standard error of its own.
void reportOnStandardError(const std::string& line) {
  std::string text;
  std::size_t at = 0;
  while (at < line.size()) {
    std::size_t cut = line.find_first_of("\r\n", at);
    if (cut == std::string::npos) cut = line.size();
    std::string piece;
    for (std::size_t i = at; i < cut; ++i) piece += Cp437ToUtf8(static_cast<std::uint8_t>(line[i]));
    if (!piece.empty()) text += "glixcfg: " + piece + "\n";
    at = cut + 1;
  }
  WriteStandardError(text);
}

// The grid shows nothing: the report is the runtime's, straight to
// standard error, whatever the grid holds.
void start() { SetFatalErrorReport(reportOnStandardError); }

[[noreturn]] void end(const ConsoleGrid&, int code, EndKind, const std::string& farewell) {
  if (!farewell.empty()) WriteStandardError(farewell + "\n");
  std::exit(code);
}

void sleepFor(const ConsoleGrid&, std::int64_t ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

}  // namespace

const ConsoleAttachment StreamsConsole = {
    .start = start,
    .flush = shown,
    .waitForInput = noInput,
    .written = notShown,
    .bell = nothing,
    .screenSaved = shown,
    .end = end,
    .milliseconds = RealMilliseconds,
    .sleep = sleepFor,
};
