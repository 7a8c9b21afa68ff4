// The "<MORE>" pause, the progress dots and the timed waits.
#pragma once

#include <cstdint>

void PauseMore();
// Dots that show work going on, each after a wait of ProgressDotWait.
constexpr std::int32_t ProgressDotWait = 10;
void ProgressDots(int count = 3);
// Waits at least n + 1 hundredths of a second; reads no keys.
void DelayHundredths(std::int32_t n);
