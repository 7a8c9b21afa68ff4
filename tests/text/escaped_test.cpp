// Terminal text: what a terminal would act on goes out as octal escapes.
#include "text/escaped.h"

#include <gtest/gtest.h>

namespace {

TEST(EscapedText, EscapesWhatATerminalActsOnAndKeepsText) {
  struct Case {
    const char* what;
    std::string in;
    std::string out;
  } cases[] = {
      {"plain ASCII", "GLIX.EXE *", "GLIX.EXE *"},
      {"tab kept", "a\tb", "a\tb"},
      {"a title sequence", "\033]0;owned\007x", "\\033]0;owned\\007x"},
      {"a screen clear and a backspace", "\033[2J\bz", "\\033[2J\\010z"},
      {"NUL, LF and CR", std::string("a\0b\n\r", 5), "a\\000b\\012\\015"},
      {"unit separator", "\037", "\\037"},
      {"DEL", "a\177", "a\\177"},
      {"C1 CSI as UTF-8",
       "\302\233"
       "2J",
       "\\302\\2332J"},
      {"C1's last", "\302\237", "\\302\\237"},
      {"no-break space kept", "\302\240", "\302\240"},
      {"two-byte letter kept", "l\303\266rd", "l\303\266rd"},
      {"three-byte glyph kept", "\342\226\240", "\342\226\240"},
      {"four-byte character kept", "\360\237\230\200", "\360\237\230\200"},
      {"a Latin-1 byte", "l\366rd", "l\\366rd"},
      {"an overlong slash", "\300\257", "\\300\\257"},
      {"an overlong three-byte NUL", "\340\200\200", "\\340\\200\\200"},
      {"a surrogate", "\355\240\200", "\\355\\240\\200"},
      {"past Unicode", "\364\220\200\200", "\\364\\220\\200\\200"},
      {"cut short at the end", "ab\342\202", "ab\\342\\202"},
      {"cut short before ASCII", "\342\202z", "\\342\\202z"},
      {"a lone continuation byte", "\200", "\\200"},
      {"Windows path kept", "C:\\LORD\\GLIX\\", "C:\\LORD\\GLIX\\"},
      {"UNC path kept", "\\\\server\\lord\\", "\\\\server\\lord\\"},
      {"backslash before a digit", "C:\\1ST\\", "C:\\\\1ST\\"},
      {"backslash before 8 kept", "C:\\8\\", "C:\\8\\"},
      {"backslashes before an escape", "a\\\\\033", "a\\\\\\\\\\033"},
      {"a name that reads as an escape", "\\033", "\\\\033"},
      {"empty", "", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(EscapedText(c.in), c.out) << c.what;
}

// Every byte alone, each above 127 no UTF-8 by itself: what comes out is
// printable ASCII, and reading its escapes back gives the bytes again.
TEST(EscapedText, EveryByteComesOutAsTextAndReadsBack) {
  // The inverse of EscapedText, working on whole runs of backslashes, since what a run means
  // depends on the character after it.
  const auto unescape = [](const std::string& text) {
    std::string out;
    for (std::size_t at = 0; at < text.size();) {
      std::size_t end = at;
      while (end < text.size() && text[end] == '\\') ++end;
      const std::size_t run = end - at;
      const bool digit = end < text.size() && text[end] >= '0' && text[end] <= '7';
      if (run == 0) {
        out += text[at++];
      } else if (!digit) {
        // No octal digit follows, so none of these were doubled and each stands for itself.
        out.append(run, '\\');
        at = end;
      } else {
        // Before an octal digit each pair is one backslash, and an odd one left over opens an
        // escape: five before 033 are two backslashes and the byte 27.
        out.append(run / 2, '\\');
        at = end;
        if (run % 2 == 1) {
          // Reads three digits without checking for the end, relying on EscapedText to write
          // escapes at full length: 033 is 0 * 64 + 3 * 8 + 3 = 27.
          out += static_cast<char>((text[at] - '0') * 64 + (text[at + 1] - '0') * 8 + (text[at + 2] - '0'));
          at += 3;
        }
      }
    }
    return out;
  };
  std::string all;
  for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
  // The additions place backslashes where doubling matters: before an escaped NUL, before the
  // digit 7, at the very end, and three in a row before an escaped C1 control, which become six.
  for (const std::string& text : {all, std::string("\\") + all, all + "\\\\7\\", std::string("\\\\\\\302\233")}) {
    const std::string out = EscapedText(text);
    for (char ch : out) {
      const auto b = static_cast<unsigned char>(ch);
      EXPECT_TRUE((b >= 0x20 && b < 0x7F) || b == '\t') << static_cast<int>(b);
    }
    EXPECT_EQ(unescape(out), text);
  }
}

}  // namespace
