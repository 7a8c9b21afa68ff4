// UTF-8 decoded one byte at a time, as a terminal sends it and as a text is
// read. Overlong forms, surrogates and values past U+10FFFF are no
// characters; the WTF-8 variant takes a lone surrogate for a character of
// its own, as Windows names may hold one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

// Strict is UTF-8 itself. Wtf8 takes each surrogate, U+D800 to U+DFFF, in
// its three bytes for a character; pairing a high one with a low one is the
// caller's (Windows' UTF-16 does it).
enum class Utf8Variant : std::uint8_t { Strict, Wtf8 };

struct Utf8Decoder {
  Utf8Variant variant = Utf8Variant::Strict;
  char32_t ch = 0;            // the character, once FeedUtf8 says Char
  std::uint8_t needed = 0;    // continuation bytes still to come
  std::uint8_t least = 0x80;  // the range the next continuation byte must lie in
  std::uint8_t most = 0xBF;
};

enum class Utf8Step : std::uint8_t {
  More,    // a character begun: its next byte is wanted
  Char,    // the byte ended a character, in ch
  Stray,   // the byte is no part of any character
  Broken,  // the character begun is none; the byte is not part of it, and
           // the decoder, reset, is to be fed it afresh
};

Utf8Step FeedUtf8(Utf8Decoder& decoder, std::uint8_t byte);
// True while a character is begun.
constexpr bool Utf8Begun(const Utf8Decoder& decoder) { return decoder.needed != 0; }

// The character of text at byte at into ch, and how many bytes it takes; 0
// when the bytes there are none (cut short, or no UTF-8 of the variant).
std::size_t DecodeUtf8At(std::string_view text, std::size_t at, char32_t& ch,
                         Utf8Variant variant = Utf8Variant::Strict);
