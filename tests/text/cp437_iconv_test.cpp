// The code page 437 glyph table against the system's own IBM437 table
// (iconv), so that no two glyphs can trade places unnoticed.
#include <gtest/gtest.h>

#include <string>

#include "text/cp437.h"

#if __has_include(<iconv.h>)
#include <iconv.h>
#define GLIX_HAVE_ICONV 1
#endif

namespace {

#ifdef GLIX_HAVE_ICONV
// The byte in UTF-8 as iconv converts it from IBM437; empty when it cannot.
std::string iconvGlyph(iconv_t cd, unsigned char byte) {
  char in[1] = {static_cast<char>(byte)};
  char out[8] = {};
  char* inPtr = in;
  char* outPtr = out;
  std::size_t inLeft = 1, outLeft = sizeof out;
  if (iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<std::size_t>(-1)) return "";
  return std::string(out, sizeof out - outLeft);
}
#endif

// iconv gives the bytes below 32 and 127 as the control characters they
// are in text; the screen shows them as the PC's glyphs.
const char* const ControlGlyphs[32] = {
    " ", "☺", "☻", "♥", "♦", "♣", "♠", "•", "◘", "○", "◙", "♂", "♀", "♪", "♫", "☼",
    "►", "◄", "↕", "‼", "¶", "§", "▬", "↨", "↑", "↓", "→", "←", "∟", "↔", "▲", "▼",
};

TEST(Cp437, EveryGlyphIsTheSystemsIbm437) {
  for (int byte = 0; byte < 32; ++byte)
    EXPECT_EQ(Cp437ToUtf8(static_cast<std::uint8_t>(byte)), ControlGlyphs[byte]) << byte;
  EXPECT_EQ(Cp437ToUtf8(127), "⌂");
#ifdef GLIX_HAVE_ICONV
  iconv_t cd = iconv_open("UTF-8", "IBM437");
  if (cd == reinterpret_cast<iconv_t>(-1)) GTEST_SKIP() << "no IBM437 in this system's iconv";
  for (int byte = 32; byte < 256; ++byte) {
    if (byte == 127) continue;
    EXPECT_EQ(Cp437ToUtf8(static_cast<std::uint8_t>(byte)), iconvGlyph(cd, static_cast<unsigned char>(byte))) << byte;
  }
  iconv_close(cd);
#else
  GTEST_SKIP() << "no iconv to compare the upper half with";
#endif
}

}  // namespace
