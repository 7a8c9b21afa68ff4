// What the POSIX terminal and the Windows console share: the attachment
// itself, handing decoded keys to the console, and the real clock's waits.
#include "attachments/terminal.h"

#include <chrono>
#include <thread>

namespace {

bool started = false;

void start() {
  TerminalStart();
  started = true;
}

void noteWritten(std::uint8_t) {}

// Before the start the terminal is not set up and no input is watched: a
// wait is a plain sleep. From then on it sleeps in the terminal's input wait,
// so Ctrl-C and a resize are noticed; keys read meanwhile stay queued for the
// next key read, and a Ctrl-C ends the program at the next write or key read.
void sleepFor(const ConsoleGrid& grid, std::int64_t ms) {
  if (!started) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    return;
  }
  TerminalFlush(grid);
  const std::int64_t deadline = RealMilliseconds() + ms;
  for (std::int64_t left = ms; left > 0; left = deadline - RealMilliseconds())
    if (!TerminalPollInput(grid, static_cast<int>(left))) std::this_thread::sleep_for(std::chrono::milliseconds(left));
}

}  // namespace

const ConsoleAttachment TerminalConsole = {
    .start = start,
    .flush = TerminalFlush,
    .waitForInput = TerminalPollInput,
    .written = noteWritten,
    .bell = TerminalBell,
    .screenSaved = TerminalScreenSaved,
    .end = TerminalEnd,
    .milliseconds = RealMilliseconds,
    .sleep = sleepFor,
};

void HandKeys(const DecodedKeys& keys) {
  for (char code : keys.codes) PushKeyCode(static_cast<std::uint8_t>(code));
  if (keys.ctrlBreak) SignalBreak();
}

std::int64_t RealMilliseconds() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}
