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

// The character of the UTF-8 text at byte at into ch, and how many bytes it
// takes; 0 when the bytes there are no UTF-8 (cut short, overlong, a
// surrogate, past Unicode).
std::size_t Utf8CharAt(const std::string& text, std::size_t at, char32_t& ch);

// Names on the file system against the program's texts. The system keeps
// names in UTF-8 (on Windows its UTF-16 goes through UTF-8), the program, as
// on the PC, in code page 437: what is typed and shown.
//
// A text going to the system: its bytes 128-255 as the UTF-8 of their
// glyphs, whatever bytes they are (a typed "Γéñ" is the name "Γéñ").
std::string Cp437ToSystemName(const std::string& text);
// A name from the system as the screen shows it: each character code page
// 437 has as its byte, a stand-in glyph for every other one and for each
// byte that is no UTF-8. Only what SystemNameRoundTrips is the very name
// again on its way back; the program keeps the system's bytes of a name it
// uses and shows this text alone.
std::string SystemNameToCp437(const std::string& name);
bool SystemNameRoundTrips(const std::string& name);
