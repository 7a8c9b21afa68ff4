// The clock's readings and its sleep, on the attached console's clock.
#include "platform/clock.h"

#include "platform/attachment.h"

std::int64_t MonotonicMilliseconds() { return AttachedConsole().milliseconds(); }

void SleepMilliseconds(std::int64_t ms) {
  if (ms > 0) AttachedConsole().sleep(Screen, ms);
}
