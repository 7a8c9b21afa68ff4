// The clock's readings and its sleep, on the attached console's clock.
#include "console/clock.h"

#include "console/attachment.h"

std::int64_t MonotonicMilliseconds() { return AttachedConsole().milliseconds(); }

void SleepMilliseconds(std::int64_t ms) {
  if (ms > 0) AttachedConsole().sleep(Screen, ms);
}
