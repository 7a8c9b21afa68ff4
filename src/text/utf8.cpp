// The lead byte sets how many continuation bytes follow and the range of
// the first: narrowing that range is what keeps out overlong forms,
// surrogates and what lies past U+10FFFF.
#include "text/utf8.h"

namespace {

void reset(Utf8Decoder& d) {
  d.needed = 0;
  d.least = 0x80;
  d.most = 0xBF;
}

Utf8Step lead(Utf8Decoder& d, std::uint8_t byte) {
  if (byte < 0x80) {
    d.ch = byte;
    return Utf8Step::Char;
  }
  if (byte >= 0xC2 && byte <= 0xDF) {
    d.needed = 1;
    d.ch = byte & 0x1F;
  } else if (byte >= 0xE0 && byte <= 0xEF) {
    if (byte == 0xE0) d.least = 0xA0;
    if (byte == 0xED && d.variant == Utf8Variant::Strict) d.most = 0x9F;
    d.needed = 2;
    d.ch = byte & 0x0F;
  } else if (byte >= 0xF0 && byte <= 0xF4) {
    if (byte == 0xF0) d.least = 0x90;
    if (byte == 0xF4) d.most = 0x8F;
    d.needed = 3;
    d.ch = byte & 0x07;
  } else {
    return Utf8Step::Stray;  // a continuation byte, or a lead no character has
  }
  return Utf8Step::More;
}

}  // namespace

Utf8Step FeedUtf8(Utf8Decoder& d, std::uint8_t byte) {
  if (d.needed == 0) return lead(d, byte);
  if (byte < d.least || byte > d.most) {
    reset(d);
    return Utf8Step::Broken;
  }
  d.least = 0x80;
  d.most = 0xBF;
  d.ch = (d.ch << 6) | (byte & 0x3F);
  return --d.needed == 0 ? Utf8Step::Char : Utf8Step::More;
}

std::size_t DecodeUtf8At(std::string_view text, std::size_t at, char32_t& ch, Utf8Variant variant) {
  Utf8Decoder decoder{variant};
  for (std::size_t i = at; i < text.size(); ++i) {
    switch (FeedUtf8(decoder, static_cast<std::uint8_t>(text[i]))) {
      case Utf8Step::More:
        continue;
      case Utf8Step::Char:
        ch = decoder.ch;
        return i + 1 - at;
      case Utf8Step::Stray:
      case Utf8Step::Broken:
        return 0;
    }
  }
  return 0;
}
