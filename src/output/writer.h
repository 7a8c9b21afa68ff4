// The colour-code writer: every text the program shows goes through here.
// Backtick codes set colours or clear the screen, form feed clears, tab goes
// to the next tab column, and escape starts an ANSI sequence.
#pragma once

#include "text/short_text.h"

void WriteCodes(const ShortText& text);
void WriteCodesLn(const ShortText& text);
// The text without its backtick codes, as the writer drops them: each
// backtick with the character after it.
ShortText StripCodes(const ShortText& text);
