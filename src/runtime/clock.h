// The clock: a monotonic clock with a sleep for the program's waits. They
// are what runs the program's (runtime/hooks.h): on a terminal, the real
// clock; on the tests' console, a virtual one.
#pragma once

#include <cstdint>

std::int64_t MonotonicMilliseconds();
// Sleeps at least ms milliseconds. The console is flushed first; keys typed
// meanwhile stay queued for the next key read; Ctrl-Break is noticed.
void SleepMilliseconds(std::int64_t ms);
