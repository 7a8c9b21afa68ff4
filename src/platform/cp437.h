// Code page 437, the PC's character set, against Unicode: the glyph every
// byte shows on the screen, and the byte a typed Unicode character stands for.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

// The glyph a screen byte shows. The control range shows as its PC glyphs
// (1 is a smiling face, 27 a left arrow); 0 shows as a blank.
char32_t Cp437ToUnicode(std::uint8_t byte);
// The same glyph as UTF-8.
std::string Cp437ToUtf8(std::uint8_t byte);
// The byte for a typed character: ASCII as itself, and the glyphs of bytes
// 128-255. The control range's glyphs give nothing (as keys they would act
// as control keys), nor does any character code page 437 lacks.
std::optional<std::uint8_t> UnicodeToCp437(char32_t ch);
