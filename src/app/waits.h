// The pauses of the installer's procedures, in hundredths of a second; a
// wait of n lasts at least n + 1 (DelayHundredths).
#pragma once

#include <cstdint>

#include "input/pause.h"

constexpr std::int32_t LooksGoodWait = 40;   // after "Everything looks good!"
constexpr std::int32_t AppendLineWait = 20;  // after each line of the registry entry
constexpr std::int32_t DeleteFileWait = 10;  // before each deletion of the Auto Deletion

// An install's waits in the order it takes them, when LORD is found at
// once: the three dots after the directory, the two of the examination,
// then the two above. tools/bench.sh reads this table.
constexpr std::int32_t InstallWaits[] = {ProgressDotWait, ProgressDotWait, ProgressDotWait, ProgressDotWait,
                                         ProgressDotWait, LooksGoodWait,   AppendLineWait,  AppendLineWait};
