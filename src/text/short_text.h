// Texts as the program handles them: single-byte code page 437 characters,
// at most 255 of them.
#pragma once

#include <cstddef>
#include <string>

#include "text/ascii.h"

using ShortText = std::string;

constexpr std::size_t ShortTextMax = 255;

// The first 255 characters of a text.
inline ShortText Short(std::string text) {
  if (text.size() > ShortTextMax) text.resize(ShortTextMax);
  return text;
}

// A copy with the ASCII letters a to z turned into A to Z.
inline ShortText UpperText(ShortText text) {
  for (char& ch : text) ch = AsciiUpper(ch);
  return text;
}
