// The "<MORE>" pause, the progress dots and the timed waits.
#include "input/pause.h"

#include <algorithm>
#include <cstdint>

#include "console/console.h"
#include "output/writer.h"
#include "runtime/clock.h"

void PauseMore() {
  WriteCodes("`2");  // green, and it stays green after the pause
  WriteCodes("<MORE>");
  // An extended key is two codes; both go, so nothing is left for the next read.
  if (NextKey() == 0) NextKey();
  // Backspace only moves the cursor, so: back over the prompt, blank it, back again.
  for (int i = 0; i < 6; ++i) WriteCodes("\b");
  for (int i = 0; i < 6; ++i) WriteCodes(" ");
  for (int i = 0; i < 6; ++i) WriteCodes("\b");
}

void ProgressDots(int count) {
  for (int i = 0; i < count; ++i) {
    DelayHundredths(ProgressDotWait);
    WriteCodes(".");
  }
}

// The wait sleeps rather than polling, so a board's other users keep the
// processor, and it counts on the monotonic clock, so neither midnight nor a
// change of the system clock can stretch or cut it short. Keys typed
// meanwhile stay queued for the next key read.
void DelayHundredths(std::int32_t n) {
  const std::int64_t start = MonotonicMilliseconds();
  if (n <= 0) return;
  // A wait of n has always lasted at least n + 1 hundredths.
  const std::int64_t wanted = (static_cast<std::int64_t>(n) + 1) * 10;
  for (;;) {
    const std::int64_t left = wanted - (MonotonicMilliseconds() - start);
    if (left <= 0) return;
    // In slices of at most a minute, so a very long wait stays within what
    // one sleep can be asked for.
    SleepMilliseconds(std::min<std::int64_t>(left, 60000));
  }
}
