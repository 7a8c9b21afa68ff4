// Waits and clock readings, real or virtual.
#include "platform/clock.h"

#include <chrono>
#include <thread>

#include "platform/console.h"
#include "platform/terminal.h"

TimeOfDay SystemTimeOfDay();  // clock_posix.cpp / clock_windows.cpp

namespace {

std::int64_t virtualMs = 0;
std::int64_t virtualBaseHundredths = 0;  // time of day when the virtual clock was set
constexpr std::int64_t HundredthsPerDay = 24LL * 60 * 60 * 100;

bool inMemory() { return ChosenConsole() == ConsoleKind::Memory; }

}  // namespace

TimeOfDay CurrentTimeOfDay() {
  if (!inMemory()) return SystemTimeOfDay();
  std::int64_t now = (virtualBaseHundredths + virtualMs / 10) % HundredthsPerDay;
  TimeOfDay time;
  time.hundredths = static_cast<unsigned>(now % 100);
  time.seconds = static_cast<unsigned>(now / 100 % 60);
  time.minutes = static_cast<unsigned>(now / 6000 % 60);
  time.hours = static_cast<unsigned>(now / 360000);
  return time;
}

std::int64_t MonotonicMilliseconds() {
  if (inMemory()) return virtualMs;
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

void SleepMilliseconds(std::int64_t ms) {
  if (ms <= 0) return;
  if (inMemory()) {
    virtualMs += ms;
    return;
  }
  if (!TerminalAttached()) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    return;
  }
  // Sleep in the terminal's input wait, so Ctrl-C and a resize are noticed;
  // the keys read meanwhile stay queued for the next key read.
  ConsoleFlush();
  std::int64_t deadline = MonotonicMilliseconds() + ms;
  for (;;) {
    std::int64_t left = deadline - MonotonicMilliseconds();
    if (left <= 0) break;
    if (!TerminalPollInput(static_cast<int>(left))) std::this_thread::sleep_for(std::chrono::milliseconds(left));
    // A Ctrl-C read during the wait ends the program at the next write or key read.
  }
}

void SetVirtualTimeOfDay(TimeOfDay time) {
  virtualBaseHundredths =
      ((static_cast<std::int64_t>(time.hours) * 60 + time.minutes) * 60 + time.seconds) * 100 + time.hundredths -
      virtualMs / 10;
  virtualBaseHundredths = ((virtualBaseHundredths % HundredthsPerDay) + HundredthsPerDay) % HundredthsPerDay;
}

std::int64_t VirtualMilliseconds() { return virtualMs; }
