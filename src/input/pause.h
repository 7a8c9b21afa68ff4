// The "<MORE>" pause, the progress dots and the timed waits.
#pragma once

#include <cstdint>

void PauseMore();
void ProgressDots();
// Waits at least n + 1 hundredths of a second; reads no keys.
void DelayHundredths(std::int32_t n);
