// Conversions between the system's bytes of a name and Windows' UTF-16, by
// hand: Windows' own calls would turn a lone surrogate into U+FFFD, and a
// name listed so could not be opened again.
#include "system/wide_windows.h"

#include <cstdint>

#include "text/utf8.h"

namespace {

constexpr char32_t Replacement = 0xFFFD;

// The character at bytes[at], and how many bytes it takes: WTF-8, so a
// surrogate is a character of its own; a byte that is no UTF-8 is one
// U+FFFD.
char32_t decode(std::string_view bytes, std::size_t at, std::size_t& length) {
  char32_t ch = 0;
  length = DecodeUtf8At(bytes, at, ch, Utf8Variant::Wtf8);
  if (length != 0) return ch;
  length = 1;
  return Replacement;
}

void encode(char32_t ch, std::string& out) {
  if (ch < 0x80) {
    out.push_back(static_cast<char>(ch));
  } else if (ch < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (ch >> 6)));
    out.push_back(static_cast<char>(0x80 | (ch & 0x3F)));
  } else if (ch < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (ch >> 12)));
    out.push_back(static_cast<char>(0x80 | ((ch >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (ch & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (ch >> 18)));
    out.push_back(static_cast<char>(0x80 | ((ch >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((ch >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (ch & 0x3F)));
  }
}

bool isHigh(char32_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool isLow(char32_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

}  // namespace

std::wstring WideText(std::string_view bytes) {
  std::wstring text;
  text.reserve(bytes.size());
  for (std::size_t i = 0; i < bytes.size();) {
    std::size_t length = 1;
    char32_t ch = decode(bytes, i, length);
    i += length;
    // An encoded pair of surrogates is the character they stand for, as
    // UTF-16 would have it anyway.
    if (isHigh(ch) && i < bytes.size()) {
      std::size_t next = 1;
      const char32_t low = decode(bytes, i, next);
      if (isLow(low)) {
        text.push_back(static_cast<wchar_t>(ch));
        text.push_back(static_cast<wchar_t>(low));
        i += next;
        continue;
      }
    }
    if (ch >= 0x10000) {
      ch -= 0x10000;
      text.push_back(static_cast<wchar_t>(0xD800 + (ch >> 10)));
      text.push_back(static_cast<wchar_t>(0xDC00 + (ch & 0x3FF)));
    } else {
      text.push_back(static_cast<wchar_t>(ch));
    }
  }
  return text;
}

std::string NarrowText(std::wstring_view text) {
  std::string bytes;
  bytes.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char32_t unit = static_cast<char16_t>(text[i]);
    if (isHigh(unit) && i + 1 < text.size() && isLow(static_cast<char16_t>(text[i + 1]))) {
      const char32_t low = static_cast<char16_t>(text[++i]);
      encode(0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00), bytes);
    } else {
      encode(unit, bytes);
    }
  }
  return bytes;
}
