// The UTF-8 decoder, fed byte by byte: which bytes make characters, and
// where bytes that are none are taken up afresh.
#include "text/utf8.h"

#include <gtest/gtest.h>

#include <iomanip>
#include <sstream>
#include <string>

namespace {

// What the decoder makes of bytes, as a caller that feeds a breaking byte
// again sees it: "U+XXXX" for a character, "!" for a stray byte, for a
// character broken off and for one cut short by the end.
std::string decoded(const std::string& bytes, Utf8Variant variant = Utf8Variant::Strict) {
  Utf8Decoder decoder{variant};
  std::ostringstream out;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    switch (FeedUtf8(decoder, static_cast<std::uint8_t>(bytes[i]))) {
      case Utf8Step::More:
        break;
      case Utf8Step::Char:
        out << "U+" << std::hex << std::uppercase << std::setw(4) << std::setfill('0')
            << static_cast<unsigned>(decoder.ch) << ' ';
        break;
      case Utf8Step::Stray:
        out << "! ";
        break;
      case Utf8Step::Broken:
        out << "! ";
        --i;
        break;
    }
  }
  if (Utf8Begun(decoder)) out << "! ";
  return out.str();
}

TEST(Utf8Decoder, CharactersAndBytesThatAreNone) {
  struct Case {
    const char* name;
    std::string bytes;
    std::string strict;
    std::string wtf8 = {};  // when it differs
  } cases[] = {
      {"ASCII", "A~", "U+0041 U+007E "},
      {"each length's first and last", "\xc2\x80\xdf\xbf\xe0\xa0\x80\xef\xbf\xbf\xf0\x90\x80\x80\xf4\x8f\xbf\xbf",
       "U+0080 U+07FF U+0800 U+FFFF U+10000 U+10FFFF "},
      {"overlong two bytes", "\xc0\x80\xc1\xbf", "! ! ! ! "},
      {"overlong three bytes", "\xe0\x83\x87", "! ! ! "},
      {"overlong four bytes", "\xf0\x80\x83\x87", "! ! ! ! "},
      {"the last before the surrogates", "\xed\x9f\xbf", "U+D7FF "},
      {"a high surrogate", "\xed\xa0\x80", "! ! ! ", "U+D800 "},
      {"a low surrogate", "\xed\xbf\xbf", "! ! ! ", "U+DFFF "},
      {"past U+10FFFF", "\xf4\x90\x80\x80", "! ! ! ! "},
      {"a lead byte no character has", "\xf5\x80\x80\x80\xff", "! ! ! ! ! "},
      {"cut short by ASCII, which still counts",
       "\xe2\x82"
       "A",
       "! U+0041 "},
      {"cut short by another character", "\xc3\xc3\xa9", "! U+00E9 "},
      {"cut short by the end", "a\xf0\x9f\x98", "U+0061 ! "},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(decoded(c.bytes), c.strict) << c.name;
    EXPECT_EQ(decoded(c.bytes, Utf8Variant::Wtf8), c.wtf8.empty() ? c.strict : c.wtf8) << c.name;
  }
}

TEST(Utf8Decoder, CharacterAtAPlace) {
  const std::string text = "a\xc3\xa9\xed\xa0\x80\xe2\x82";
  struct Case {
    std::size_t at;
    Utf8Variant variant;
    std::size_t length;
    char32_t ch;
  } cases[] = {
      {0, Utf8Variant::Strict, 1, U'a'}, {1, Utf8Variant::Strict, 2, U'\u00e9'},
      {2, Utf8Variant::Strict, 0, 0},                                   // a continuation byte
      {3, Utf8Variant::Strict, 0, 0},                                   // a surrogate
      {3, Utf8Variant::Wtf8, 3, 0xD800}, {6, Utf8Variant::Wtf8, 0, 0},  // cut short by the end
      {8, Utf8Variant::Strict, 0, 0},
  };
  for (const Case& c : cases) {
    char32_t ch = 0;
    EXPECT_EQ(DecodeUtf8At(text, c.at, ch, c.variant), c.length) << c.at;
    EXPECT_EQ(static_cast<unsigned>(ch), static_cast<unsigned>(c.ch)) << c.at;
  }
}

}  // namespace
