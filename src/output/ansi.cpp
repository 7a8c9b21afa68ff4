// Placeholder until the interpreter lands: an escape shows as its glyph.
#include "output/ansi.h"

#include "platform/console.h"

void ResetEscapeState() {}
void BeginEscape() { ConsoleWrite(std::uint8_t{27}); }
bool EscapeCollecting() { return false; }
void CollectEscape(std::uint8_t) {}
void ResetAnsiForTests() {}
