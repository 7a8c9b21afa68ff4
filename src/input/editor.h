// The single-line field editor.
#pragma once

#include <cstdint>

#include "text/short_text.h"

// Edits one line of text in a field at (column, row), or at the cursor when
// either is 0. insertMode is the editing mode (true: insert), which Ins flips
// and which the caller keeps from one field to the next.
ShortText EditField(int column, int row, int width, int background, int foreground, const ShortText& initialText,
                    bool& insertMode);
void PadRight(ShortText& text, std::int32_t width);
