// Code page 437 against Unicode: the glyphs shown and the bytes typed.
#include "text/cp437.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// Decodes one UTF-8 character; returns 0 for anything malformed.
char32_t decodeUtf8(const std::string& s) {
  auto b = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
  if (s.size() == 1 && b(0) < 0x80) return b(0);
  if (s.size() == 2 && (b(0) & 0xE0) == 0xC0 && (b(1) & 0xC0) == 0x80) return ((b(0) & 0x1F) << 6) | (b(1) & 0x3F);
  if (s.size() == 3 && (b(0) & 0xF0) == 0xE0 && (b(1) & 0xC0) == 0x80 && (b(2) & 0xC0) == 0x80)
    return ((b(0) & 0x0F) << 12) | ((b(1) & 0x3F) << 6) | (b(2) & 0x3F);
  return 0;
}

TEST(Cp437, GlyphsOfChosenBytes) {
  struct Case {
    int byte;
    char32_t glyph;
  } cases[] = {
      {0, U' '},        {1, U'\u263A'},   {2, U'\u263B'},   {7, U'\u2022'},   {8, U'\u25D8'},   {10, U'\u25D9'},
      {13, U'\u266A'},  {27, U'\u2190'},  {31, U'\u25BC'},  {' ', U' '},      {'A', U'A'},      {'~', U'~'},
      {127, U'\u2302'}, {128, U'\u00C7'}, {155, U'\u00A2'}, {158, U'\u20A7'}, {176, U'\u2591'}, {179, U'\u2502'},
      {201, U'\u2554'}, {205, U'\u2550'}, {219, U'\u2588'}, {224, U'\u03B1'}, {225, U'\u00DF'}, {251, U'\u221A'},
      {254, U'\u25A0'}, {255, U'\u00A0'},
  };
  for (const auto& c : cases) EXPECT_EQ(Cp437ToUnicode(static_cast<std::uint8_t>(c.byte)), c.glyph) << c.byte;
}

TEST(Cp437, EveryByteIsOnePrintableUtf8Glyph) {
  std::set<char32_t> seen;
  for (int b = 0; b < 256; ++b) {
    std::string utf8 = Cp437ToUtf8(static_cast<std::uint8_t>(b));
    char32_t cp = decodeUtf8(utf8);
    EXPECT_EQ(cp, Cp437ToUnicode(static_cast<std::uint8_t>(b))) << b;
    // Nothing a terminal would act on: no C0 or C1 control, no DEL.
    EXPECT_FALSE(cp < 0x20 || (cp >= 0x7F && cp < 0xA0)) << b;
    if (b != 0) {
      EXPECT_TRUE(seen.insert(cp).second) << "glyph of " << b << " given twice";
    }
  }
}

TEST(Cp437, TypedCharacters) {
  for (int b = 128; b < 256; ++b)
    EXPECT_EQ(UnicodeToCp437(Cp437ToUnicode(static_cast<std::uint8_t>(b))), std::optional<std::uint8_t>(b)) << b;
  struct Case {
    char32_t ch;
    std::optional<std::uint8_t> byte;
  } cases[] = {
      {U'a', 'a'},
      {U'\u00E9', 130},           // é
      {U'\u00A0', 255},           // no-break space
      {U'\u263A', std::nullopt},  // the glyph of 1 is no key
      {U'\u2190', std::nullopt},  // nor the glyph of 27
      {U'\u20AC', std::nullopt},  // the euro sign is not in the code page
      {U'\U0001F600', std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(UnicodeToCp437(c.ch), c.byte) << static_cast<unsigned>(c.ch);
}

// Names between the program (code page 437) and the file system (UTF-8).
TEST(Cp437, SystemNames) {
  struct Case {
    const char* name;
    std::string program;  // as typed and shown
    std::string system;   // as on the disk
  } cases[] = {
      {"ASCII as it is", "/home/lord/LORD.EXE", "/home/lord/LORD.EXE"},
      {"u with diaeresis", "/home/j\x81rgen/lord/", "/home/j\xc3\xbcrgen/lord/"},
      {"box and Greek letters", "\xc9\xe0", "\xe2\x95\x94\xce\xb1"},
      {"no-break space", "a\xff", "a\xc2\xa0"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Cp437ToSystemName(c.program), c.system) << c.name;
    EXPECT_EQ(SystemNameToCp437(c.system), c.program) << c.name;
    EXPECT_TRUE(SystemNameRoundTrips(c.system)) << c.name;
  }
  // Names from the system that code page 437 cannot show: a stand-in (the
  // small square, 0xFE) for each character it lacks and for each byte that
  // is no UTF-8. Such a text is only shown; it leads back to no name.
  struct Shown {
    const char* name;
    std::string system;
    std::string shown;
  } shown[] = {
      {"a euro sign", "/srv/\xe2\x82\xac/", "/srv/\xfe/"},
      {"Japanese", "/srv/\xe6\x97\xa5\xe6\x9c\xac/", "/srv/\xfe\xfe/"},
      {"a smiling face (the glyph of 1, no character)", "/srv/caf\xc3\xa9\xe2\x98\xba/", "/srv/caf\x82\xfe/"},
      {"Latin-1, no UTF-8", "/srv/caf\xe9/", "/srv/caf\xfe/"},
      {"an overlong form", "\xc0\xaf", "\xfe\xfe"},
      {"a sequence cut short", "a\xe2\x82", "a\xfe\xfe"},
  };
  for (const auto& c : shown) {
    EXPECT_EQ(SystemNameToCp437(c.system), c.shown) << c.name;
    EXPECT_FALSE(SystemNameRoundTrips(c.system)) << c.name;
  }
  // Typed bytes always go to the system as their glyphs, even where they
  // happen to be the UTF-8 of something else: E2 82 A4 is "Γéñ", not "₤".
  EXPECT_EQ(Cp437ToSystemName("/srv/\xe2\x82\xa4/"), "/srv/\xce\x93\xc3\xa9\xc3\xb1/");
  // Every byte survives the way to the system and back.
  std::string all;
  for (int b = 1; b < 256; ++b) all.push_back(static_cast<char>(b));
  EXPECT_EQ(SystemNameToCp437(Cp437ToSystemName(all)), all);
}

}  // namespace
