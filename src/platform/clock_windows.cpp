// The time of day from the system, on Windows.
#include <windows.h>

#include "platform/terminal.h"

TimeOfDay SystemTimeOfDay() {
  SYSTEMTIME now{};
  GetLocalTime(&now);
  TimeOfDay time;
  time.hours = now.wHour;
  time.minutes = now.wMinute;
  time.seconds = now.wSecond > 59 ? 59 : now.wSecond;
  time.hundredths = now.wMilliseconds / 10u;
  return time;
}
