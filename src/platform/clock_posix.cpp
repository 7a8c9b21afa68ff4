// The time of day from the system, on POSIX systems.
#include <sys/time.h>

#include <ctime>

#include "platform/terminal.h"

// Splits a single clock reading, so the hundredths belong to the same second as the local time.
TimeOfDay SystemTimeOfDay() {
  timeval now{};
  gettimeofday(&now, nullptr);
  std::tm local{};
  time_t seconds = now.tv_sec;
  localtime_r(&seconds, &local);
  TimeOfDay time;
  time.hours = static_cast<unsigned>(local.tm_hour);
  time.minutes = static_cast<unsigned>(local.tm_min);
  // tm_sec may be 60 in a leap second, which becomes 59.
  time.seconds = static_cast<unsigned>(local.tm_sec > 59 ? 59 : local.tm_sec);
  // Rounds down: 999999 microseconds give 99, never 100.
  time.hundredths = static_cast<unsigned>(now.tv_usec / 10000);
  return time;
}
