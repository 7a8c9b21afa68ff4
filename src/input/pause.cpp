#include "input/pause.h"
void PauseMore() {}
void ProgressDots() {}
std::int32_t HundredthsNow() { return 0; }
void DelayHundredths(std::int32_t) {}
