// The clock: a monotonic clock with a sleep for the program's waits. They are the attached
// console's (console/attachment.h): the real clock on a terminal.
#pragma once

#include <cstdint>

std::int64_t MonotonicMilliseconds();
// Sleeps at least ms milliseconds. The console is flushed first; keys typed
// meanwhile stay queued for the next key read; Ctrl-Break is noticed.
void SleepMilliseconds(std::int64_t ms);
