// The attachment of the commands: no screen, no keys, the real clock.
#include "attachments/streams_console.h"

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "attachments/terminal.h"
#include "system/streams.h"
#include "text/cp437.h"

namespace {

void nothing() {}
void shown(const ConsoleGrid&) {}
bool noInput(const ConsoleGrid&, int) { return false; }

// What the console was given: with no screen, only a fatal error's report.
std::string given;

void written(std::uint8_t ch) { given.push_back(static_cast<char>(ch)); }

// The report, a line each as it was written, whatever the screen's width.
[[noreturn]] void end(const ConsoleGrid&, int code, EndKind, const std::string& farewell) {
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

void sleepFor(const ConsoleGrid&, std::int64_t ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

}  // namespace

const ConsoleAttachment StreamsConsole = {
    .start = nothing,
    .flush = shown,
    .waitForInput = noInput,
    .written = written,
    .bell = nothing,
    .screenSaved = shown,
    .end = end,
    .milliseconds = RealMilliseconds,
    .sleep = sleepFor,
};
