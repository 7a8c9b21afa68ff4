// The single-line field editor.
#pragma once

#include <cstdint>

#include "output/short_text.h"

// Insert (true) or overwrite mode, kept from one call to the next.
extern bool InsertMode;

ShortText EditField(int column, int row, int width, int background, int foreground, const ShortText& initialText);
void PadRight(ShortText& text, std::int32_t width);
ShortText StripCodes(const ShortText& text);
