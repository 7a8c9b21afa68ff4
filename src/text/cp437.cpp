// Code page 437 against Unicode, from one table of the 256 glyphs.
#include "text/cp437.h"

#include <algorithm>
#include <array>
#include <utility>

#include "text/utf8.h"

namespace {

// Glyph of every byte, 0 included (shown blank, as the PC's null cell).
constexpr std::array<char32_t, 256> Glyphs = {
    // 00-1F: the control range, drawn as the PC draws it.
    0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022,  //
    0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,  //
    0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,  //
    0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,  //
    // 20-7E: ASCII; 7F is the house.
    0x20, 0x21, 0x22, 0x23, 0x24, 0x25, 0x26, 0x27, 0x28, 0x29, 0x2A, 0x2B, 0x2C, 0x2D, 0x2E, 0x2F,    //
    0x30, 0x31, 0x32, 0x33, 0x34, 0x35, 0x36, 0x37, 0x38, 0x39, 0x3A, 0x3B, 0x3C, 0x3D, 0x3E, 0x3F,    //
    0x40, 0x41, 0x42, 0x43, 0x44, 0x45, 0x46, 0x47, 0x48, 0x49, 0x4A, 0x4B, 0x4C, 0x4D, 0x4E, 0x4F,    //
    0x50, 0x51, 0x52, 0x53, 0x54, 0x55, 0x56, 0x57, 0x58, 0x59, 0x5A, 0x5B, 0x5C, 0x5D, 0x5E, 0x5F,    //
    0x60, 0x61, 0x62, 0x63, 0x64, 0x65, 0x66, 0x67, 0x68, 0x69, 0x6A, 0x6B, 0x6C, 0x6D, 0x6E, 0x6F,    //
    0x70, 0x71, 0x72, 0x73, 0x74, 0x75, 0x76, 0x77, 0x78, 0x79, 0x7A, 0x7B, 0x7C, 0x7D, 0x7E, 0x2302,  //
    // 80-FF
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,  //
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,  //
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,  //
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,  //
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,  //
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,  //
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,  //
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,  //
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,  //
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,  //
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,  //
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,  //
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,  //
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,  //
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,  //
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,  //
};

// Bytes 128-255 ordered by glyph, for the way back.
using GlyphByte = std::pair<char32_t, std::uint8_t>;
std::array<GlyphByte, 128> upperByGlyph() {
  std::array<GlyphByte, 128> table{};
  for (int b = 128; b < 256; ++b) table[b - 128] = {Glyphs[b], static_cast<std::uint8_t>(b)};
  std::sort(table.begin(), table.end());
  return table;
}

}  // namespace

char32_t Cp437ToUnicode(std::uint8_t byte) { return Glyphs[byte]; }

std::string Cp437ToUtf8(std::uint8_t byte) {
  char32_t cp = Glyphs[byte];
  std::string out;
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    // Every glyph lies in the Basic Multilingual Plane.
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
  return out;
}

std::optional<std::uint8_t> UnicodeToCp437(char32_t ch) {
  if (ch < 0x80) return static_cast<std::uint8_t>(ch);
  static const std::array<GlyphByte, 128> table = upperByGlyph();
  auto it = std::lower_bound(table.begin(), table.end(), GlyphByte{ch, 0});
  if (it != table.end() && it->first == ch) return it->second;
  return std::nullopt;
}

std::size_t Utf8CharAt(const std::string& text, std::size_t at, char32_t& ch) { return DecodeUtf8At(text, at, ch); }

namespace {

// The code page 437 byte that stands for a character of a name the screen
// has no glyph for, and for a byte of a name that is no UTF-8.
constexpr char StandIn = static_cast<char>(0xFE);  // a small square

// The characters of a UTF-8 text as code page 437 bytes, a stand-in for
// each character code page 437 lacks and for each byte that is no UTF-8.
std::string utf8ToCp437(const std::string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size();) {
    char32_t cp = 0;
    const std::size_t length = Utf8CharAt(text, i, cp);
    if (length == 0) {
      out.push_back(StandIn);
      ++i;
      continue;
    }
    std::optional<std::uint8_t> byte = UnicodeToCp437(cp);
    out.push_back(byte ? static_cast<char>(*byte) : StandIn);
    i += length;
  }
  return out;
}

// ASCII is the same in code page 437 and UTF-8, and most names are ASCII alone.
bool asciiOnly(const std::string& text) {
  return std::all_of(text.begin(), text.end(), [](char ch) { return static_cast<std::uint8_t>(ch) < 0x80; });
}

}  // namespace

std::string Cp437ToSystemName(const std::string& text) {
  if (asciiOnly(text)) return text;
  std::string name;
  for (char ch : text) {
    const auto byte = static_cast<std::uint8_t>(ch);
    if (byte < 0x80)
      name.push_back(ch);
    else
      name += Cp437ToUtf8(byte);
  }
  return name;
}

std::string SystemNameToCp437(const std::string& name) {
  if (asciiOnly(name)) return name;
  return utf8ToCp437(name);
}

bool SystemNameRoundTrips(const std::string& name) { return Cp437ToSystemName(SystemNameToCp437(name)) == name; }
