// The ANSI escape interpreter: the writer hands it the escape character and
// the characters that follow, and it performs the sequence when complete.
#pragma once

#include <cstdint>

#include "output/short_text.h"

// Called by the writer at the start of every call and at the clear code.
void ResetEscapeState();
// The writer met an escape character (27).
void BeginEscape();
// True while characters are being gathered into a sequence.
bool EscapeCollecting();
// A character that is not form feed, tab, escape or a backtick code, while
// a sequence is being gathered.
void CollectEscape(std::uint8_t ch);

// Puts the whole interpreter state back to its program-start values (tests).
void ResetAnsiForTests();
