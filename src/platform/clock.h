// The clock: the time of day for the program's time-of-day readings, and a
// monotonic clock with a sleep for its waits. They are the attached
// console's (platform/attachment.h): the real clock on a terminal.
#pragma once

#include <cstdint>

struct TimeOfDay {
  unsigned hours = 0;       // 0-23
  unsigned minutes = 0;     // 0-59
  unsigned seconds = 0;     // 0-59
  unsigned hundredths = 0;  // 0-99
};

TimeOfDay CurrentTimeOfDay();
std::int64_t MonotonicMilliseconds();
// Sleeps at least ms milliseconds. The console is flushed first; keys typed
// meanwhile stay queued for the next key read; Ctrl-Break is noticed.
void SleepMilliseconds(std::int64_t ms);
