// The attachment of the commands: no screen, no keys, the real clock.
#include "platform/streams_console.h"

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "platform/cp437.h"
#include "platform/streams.h"
#include "platform/terminal.h"

namespace {

void nothing() {}
bool noInput(int) { return false; }

// What the console was given: with no screen, only a fatal error's report.
std::string given;

void written(std::uint8_t ch) { given.push_back(static_cast<char>(ch)); }

// The report, a line each as it was written, whatever the screen's width.
[[noreturn]] void end(int code, EndKind, const std::string& farewell) {
  std::string text;
  std::size_t at = 0;
  while (at < given.size()) {
    std::size_t cut = given.find_first_of("\r\n", at);
    if (cut == std::string::npos) cut = given.size();
    std::string line;
    for (std::size_t i = at; i < cut; ++i) line += Cp437ToUtf8(static_cast<std::uint8_t>(given[i]));
    if (!line.empty()) text += "glixcfg: " + line + "\n";
    at = cut + 1;
  }
  if (!farewell.empty()) text += farewell + "\n";
  WriteStandardError(text);
  std::exit(code);
}

void sleepFor(std::int64_t ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

}  // namespace

const ConsoleAttachment StreamsConsole = {
    .start = nothing,
    .flush = nothing,
    .waitForInput = noInput,
    .written = written,
    .bell = nothing,
    .screenSaved = nothing,
    .end = end,
    .milliseconds = RealMilliseconds,
    .sleep = sleepFor,
};
