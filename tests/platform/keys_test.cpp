// The key decoder: terminal bytes and silences in, NextKey's codes out.
#include "platform/keys.h"

#include <gtest/gtest.h>

namespace {

// A key without a character of its own is two codes, a zero and then a scan code: ext(72) is the
// bytes 0 and 72. The zero is added by count because a "\0" literal would convert to an empty
// string.
std::string ext(int scan) { return std::string(1, '\0') + static_cast<char>(scan); }

struct Result {
  std::string codes;
  // Ctrl-C is reported here and leaves nothing in codes.
  bool ctrlBreak;
};

// Feeds the bytes as one burst; with `settle`, long silence follows.
Result decode(const std::string& bytes, bool settle = true) {
  // A new decoder for each call, so a sequence left unfinished by one case cannot swallow the
  // first bytes of the next.
  KeyDecoder decoder;
  DecodedKeys out;
  for (char ch : bytes) FeedKeyByte(decoder, static_cast<std::uint8_t>(ch), out);
  if (settle) KeySilence(decoder, 1000, out);
  return {out.codes, out.ctrlBreak};
}

// Writes codes as decimal numbers so that zeros and control bytes show in a failure message:
// ext(72) becomes "0 72 ". The loop variable is unsigned, so 0x82 reads 130 and not a negative
// number.
std::string printable(const std::string& codes) {
  std::string text;
  for (unsigned char ch : codes) text += std::to_string(ch) + " ";
  return text;
}

// No silence follows the bytes, so each row must give its key on its last byte. A row that the
// decoder still held back, waiting for a longer one, would yield no codes and fail here.
TEST(KeyDecoder, EveryTableRowIsAKeyAtOnce) {
  for (const auto& row : KeySequences()) {
    Result r = decode(std::string("\x1b") + row.bytes, false);
    EXPECT_EQ(printable(r.codes), printable(ext(row.scan))) << "ESC " << row.bytes;
  }
}

// Also decoded without silence. In the xterm forms the number after the semicolon is one more than
// the sum of Shift 1, Alt 2 and Ctrl 4. So 6 is Ctrl with Shift, which must give the Ctrl code,
// while 2 on an arrow falls back to the plain arrow.
TEST(KeyDecoder, Sequences) {
  struct Case {
    const char* name;
    std::string bytes;
    // A std::string and not a const char*, since the codes from ext begin with a zero byte that
    // would end a C string.
    std::string codes;
  } cases[] = {
      {"xterm Up", "\x1b[A", ext(72)},
      {"xterm Down", "\x1b[B", ext(80)},
      {"xterm Right", "\x1b[C", ext(77)},
      {"xterm Left", "\x1b[D", ext(75)},
      {"DECCKM Up", "\x1bOA", ext(72)},
      {"xterm Home", "\x1b[H", ext(71)},
      {"xterm End", "\x1b[F", ext(79)},
      {"VT220 Home", "\x1b[1~", ext(71)},
      {"VT220 End", "\x1b[4~", ext(79)},
      {"rxvt Home", "\x1b[7~", ext(71)},
      {"rxvt End", "\x1b[8~", ext(79)},
      {"Ins", "\x1b[2~", ext(82)},
      {"Del", "\x1b[3~", ext(83)},
      {"PgUp", "\x1b[5~", ext(73)},
      {"PgDn", "\x1b[6~", ext(81)},
      {"xterm F1", "\x1bOP", ext(59)},
      {"xterm F4", "\x1bOS", ext(62)},
      {"rxvt F1", "\x1b[11~", ext(59)},
      {"linux F1", "\x1b[[A", ext(59)},
      {"linux F5", "\x1b[[E", ext(63)},
      {"F5", "\x1b[15~", ext(63)},
      {"F6", "\x1b[17~", ext(64)},
      {"F10", "\x1b[21~", ext(68)},
      {"F11", "\x1b[23~", ext(133)},
      {"F12", "\x1b[24~", ext(134)},
      {"Shift-Tab", "\x1b[Z", ext(15)},
      {"Ctrl-Left", "\x1b[1;5D", ext(115)},
      {"Ctrl-Right", "\x1b[1;5C", ext(116)},
      {"Ctrl-Home", "\x1b[1;5H", ext(119)},
      {"Ctrl-PgUp", "\x1b[5;5~", ext(132)},
      {"Shift-F1", "\x1b[1;2P", ext(84)},
      {"Ctrl-F5", "\x1b[15;5~", ext(98)},
      {"Alt-F10", "\x1b[21;3~", ext(113)},
      {"Shift-F12", "\x1b[24;2~", ext(136)},
      {"Ctrl-Shift-F1 is Ctrl-F1", "\x1b[1;6P", ext(94)},
      {"Shift-Up has no code of its own", "\x1b[1;2A", ext(72)},
  };
  for (const auto& c : cases) EXPECT_EQ(printable(decode(c.bytes, false).codes), printable(c.codes)) << c.name;
}

// Held bytes must come out complete and in order once no key can be made of them. In "Esc then a
// sequence" only the first Esc is released as itself; the second still begins the Up key, giving
// 27, 0, 72.
TEST(KeyDecoder, WhatNoRowKnowsComesOutAsItsBytes) {
  struct Case {
    const char* name;
    std::string bytes;
    std::string codes;
  } cases[] = {
      {"unknown number", "\x1b[99~", "\x1b[99~"},
      {"unknown final", "\x1b[1;5X", "\x1b[1;5X"},
      {"unknown SS3", "\x1bOz", "\x1bOz"},
      {"unknown linux form", "\x1b[[Z", "\x1b[[Z"},
      {"bad modifier", "\x1b[1;99A", "\x1b[1;99A"},
      {"Alt-x", "\x1bx", "\x1bx"},
      {"Esc Esc", "\x1b\x1b", "\x1b\x1b"},
      {"Esc then a sequence", "\x1b\x1b[A", "\x1b" + ext(72)},
      {"sequence cut by a control byte", "\x1b[1\r", "\x1b[1\r"},
      {"begun sequence settled by silence", "\x1b[", "\x1b["},
      {"begun SS3 settled by silence", "\x1bO", "\x1bO"},
      {"lone Esc", "\x1b", "\x1b"},
      {"endless parameters", "\x1b[" + std::string(40, '1') + "A", "\x1b[" + std::string(40, '1') + "A"},
  };
  // The silence that decode adds by default is needed here: a lone Esc or a begun "\x1b[" stays
  // held until it comes.
  for (const auto& c : cases) EXPECT_EQ(printable(decode(c.bytes).codes), printable(c.codes)) << c.name;
}

// Covers bytes outside escape sequences, with UTF-8 turned into code page 437: C3 A9 is U+00E9,
// which is 0x82 there. Characters without a counterpart and malformed bytes vanish without taking
// the following letter with them.
TEST(KeyDecoder, PlainBytes) {
  struct Case {
    const char* name;
    // Some literals are split, as "\x03" "b", because a hex escape would otherwise take the
    // following b as another digit.
    std::string bytes;
    std::string codes;
    bool ctrlBreak;
  } cases[] = {
      {"letters in order", "aZ5 ", "aZ5 ", false},
      {"DEL is Backspace", "\x7f", "\b", false},
      {"BS is Backspace", "\b", "\b", false},
      {"CR is Enter", "\r", "\r", false},
      {"LF is Enter", "\n", "\r", false},
      {"CR LF is one Enter", "\r\n", "\r", false},
      {"LF LF is two", "\n\n", "\r\r", false},
      {"Tab", "\t", "\t", false},
      {"Ctrl-C is the break, not a key", "a\x03" "b", "ab", true},
      {"NUL is dropped", std::string("a\0b", 3), "ab", false},
      {"typed ahead in order", "x\x1b[By\x1bOPz", "x" + ext(80) + "y" + ext(59) + "z", false},
      {"UTF-8 e acute", "\xc3\xa9", "\x82", false},
      {"UTF-8 square root", "\xe2\x88\x9a", "\xfb", false},
      {"UTF-8 box corner", "\xe2\x95\x94", "\xc9", false},
      {"UTF-8 without a code page 437 character", "\xe2\x82\xac" "a", "a", false},
      {"four-byte UTF-8", "\xf0\x9f\x98\x80" "a", "a", false},
      {"glyph of a control byte is no key", "\xe2\x98\xba", "", false},
      {"overlong form", "\xc1\x81" "a", "a", false},
      {"character cut short", "\xc3" "a", "a", false},
      {"stray continuation byte", "\x80" "a", "a", false},
      {"half a character at the end", "a\xe2\x88", "a", false},
  };
  for (const auto& c : cases) {
    Result r = decode(c.bytes);
    EXPECT_EQ(printable(r.codes), printable(c.codes)) << c.name;
    EXPECT_EQ(r.ctrlBreak, c.ctrlBreak) << c.name;
  }
}

TEST(KeyDecoder, LoneEscNeedsSilence) {
  KeyDecoder d;
  DecodedKeys out;
  // -1 means that nothing is held, so there is no silence to wait for.
  EXPECT_EQ(KeyWaitMs(d), -1);
  FeedKeyByte(d, 27, out);
  EXPECT_EQ(KeyWaitMs(d), LoneEscapeMs);
  KeySilence(d, LoneEscapeMs - 20, out);
  EXPECT_EQ(KeyWaitMs(d), 20);
  EXPECT_EQ(out.codes, "");
  // Bytes that come in time still make a sequence.
  FeedKeyByte(d, '[', out);
  // With the earlier silence this makes 2 * LoneEscapeMs - 21 in all, and the sequence must still
  // be intact.
  KeySilence(d, LoneEscapeMs - 1, out);
  FeedKeyByte(d, 'A', out);
  EXPECT_EQ(printable(out.codes), printable(ext(72)));

  // The decoder appends to out, so the Up key from above has to go before the next check.
  out.codes.clear();
  FeedKeyByte(d, 27, out);
  KeySilence(d, LoneEscapeMs / 2, out);
  // Silences add up, and reaching the limit exactly is enough to release the Esc. The two halves
  // make the whole only while LoneEscapeMs is even.
  KeySilence(d, LoneEscapeMs / 2, out);
  EXPECT_EQ(out.codes, "\x1b");
  EXPECT_EQ(KeyWaitMs(d), -1);
}

// The end of input releases held bytes without any silence having passed; q had already come out
// on its own, and nothing may stay pending afterwards.
TEST(KeyDecoder, InputEndSettlesWhatWasBegun) {
  KeyDecoder d;
  DecodedKeys out;
  for (char ch : std::string("q\x1b[")) FeedKeyByte(d, static_cast<std::uint8_t>(ch), out);
  KeyInputEnded(d, out);
  EXPECT_EQ(out.codes, "q\x1b[");
  EXPECT_EQ(KeyWaitMs(d), -1);
}

}  // namespace
