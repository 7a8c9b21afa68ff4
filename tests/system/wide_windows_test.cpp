// The system's bytes of Windows names and their UTF-16: every name Windows
// can hold comes back as it was, lone surrogates included.
#include <gtest/gtest.h>

#include <string>

#include "system/wide_windows.h"

namespace {

std::string units(const std::wstring& text) {
  std::string shown;
  for (wchar_t unit : text) shown += std::to_string(static_cast<unsigned>(unit)) + " ";
  return shown;
}

TEST(WideText, BothWays) {
  struct Case {
    std::string bytes;
    std::wstring text;
  };
  const Case cases[] = {
      {"", L""},
      {"GLIX.EXE", L"GLIX.EXE"},
      {"\xCE\x93\xC3\xA9\xC3\xB1", L"\u0393\u00e9\u00f1"},
      {"\xE2\x94\x80", L"\u2500"},
      {"\xF0\x9D\x84\x9E.TXT", L"\xd834\xdd1e.TXT"},
      {"\xF4\x8F\xBF\xBF", L"\xdbff\xdfff"},
      // Lone surrogates, encoded as characters of their own.
      {"a\xED\xA0\x80"
       "b",
       L"a\xd800"
       L"b"},
      {"\xED\xB0\x80", L"\xdc00"},
      {"\xED\xB0\x80\xED\xA0\x80", L"\xdc00\xd800"},
      {"\xED\xA0\x80", L"\xd800"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(units(WideText(c.bytes)), units(c.text)) << c.bytes;
    EXPECT_EQ(NarrowText(c.text), c.bytes) << units(c.text);
  }
}

TEST(WideText, BytesThatAreNoUtf8) {
  struct Case {
    std::string bytes;
    std::wstring text;
  };
  const Case cases[] = {
      {"\xFF", L"\ufffd"},
      {"a\x80z", L"a\ufffdz"},
      {"\xC0\x80", L"\ufffd\ufffd"},                      // an overlong NUL
      {"\xE2\x82", L"\ufffd\ufffd"},                      // cut short
      {"\xF4\x90\x80\x80", L"\ufffd\ufffd\ufffd\ufffd"},  // past Unicode
      // A pair of surrogates encoded one by one is the character they make.
      {"\xED\xA0\xB4\xED\xB4\x9E", L"\xd834\xdd1e"},
  };
  for (const Case& c : cases) EXPECT_EQ(units(WideText(c.bytes)), units(c.text)) << c.bytes;
}

}  // namespace
