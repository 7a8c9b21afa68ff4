// The ANSI escape interpreter: the writer hands it the escape character and
// the characters that follow, and it performs the sequence when complete.
// The dialect is its own, not the ANSI standard: J and m share one
// parameter reader, parameters are at most two digits, bold and blink depend
// on codes seen earlier in the same writer call, and moves past a screen edge
// are dropped rather than clamped.
#pragma once

#include <cstdint>
#include <string_view>

// Called by the writer at the start of every call and at the clear code.
void ResetEscapeState();
// The writer met an escape character (27).
void BeginEscape();
// True while characters are being gathered into a sequence.
bool EscapeCollecting();
// A character that is not form feed, tab, escape or a backtick code, while
// a sequence is being gathered.
void CollectEscape(std::uint8_t ch);

// Puts the whole interpreter state to its program-start values: no sequence
// gathered, no code seen, the saved cursor position at its start.
void StartEscapeInterpreter();
