#include "input/editor.h"
bool InsertMode = true;
ShortText EditField(int, int, int, int, int, const ShortText& initialText) { return initialText; }
void PadRight(ShortText& text, std::int32_t width) { while (static_cast<std::int32_t>(text.size()) < width) text.push_back(' '); }
ShortText StripCodes(const ShortText& text) { return text; }
