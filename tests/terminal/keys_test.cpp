// The key decoder: terminal bytes and silences in, NextKey's codes out.
#include "terminal/keys.h"

#include <gtest/gtest.h>

#include "console/dos_keys.h"
#include "terminal/key_table.h"

namespace {

// A key without a character is two codes, a zero and then its scan code. The zero is built by
// count because a "\0" literal would convert to an empty string.
std::string ext(int scan) { return std::string(1, '\0') + static_cast<char>(scan); }

struct Result {
  std::string codes;
  // Set by Ctrl-C, which leaves nothing in codes.
  bool ctrlBreak;
};

// Feeds the bytes as one burst; with `settle`, long silence follows.
Result decode(const std::string& bytes, bool settle = true) {
  KeyDecoder decoder;
  DecodedKeys out;
  for (char ch : bytes) FeedKeyByte(decoder, static_cast<std::uint8_t>(ch), out);
  // 1000 ms is far beyond LoneEscapeMs, so whatever the bytes began is settled. Without it, codes
  // holds just what the bytes finished by themselves.
  if (settle) KeySilence(decoder, 1000, out);
  return {out.codes, out.ctrlBreak};
}

// Codes as decimal numbers, so that zeros and control codes can be read in a failure message.
// Going through unsigned char shows 0xE0 as 224 and not as a negative number.
std::string printable(const std::string& codes) {
  std::string text;
  for (unsigned char ch : codes) text += std::to_string(ch) + " ";
  return text;
}

TEST(KeyDecoder, EveryTableRowIsAKeyAtOnce) {
  for (const auto& row : KeySequences()) {
    // No silence follows, so a row has to yield its key with its last byte. A row that was also
    // the beginning of a longer sequence, and waited for more, would fail here.
    Result r = decode(std::string("\x1b") + row.bytes, false);
    // A row with a character gives that one code; a row whose ch is 0 gives the zero and scan code
    // pair.
    std::string key = row.ch ? std::string(1, static_cast<char>(row.ch)) : ext(row.scan);
    EXPECT_EQ(printable(r.codes), printable(key)) << "ESC " << row.bytes;
  }
}

// Each sequence is one key press: its key, or nothing. A key typed after it
// comes out on its own.
TEST(KeyDecoder, EverySequenceIsOneKeyPress) {
  struct Case {
    const char* name;
    // Literals are split after \x1b where the next character is a hex digit, such as "a" or "1",
    // because \x takes in every hex digit that follows it.
    std::string bytes;
    // Empty when the sequence is swallowed without a key. In xterm's forms the modifier number is
    // 1 plus Shift 1, Alt 2 and Ctrl 4: 5 is Ctrl, so ESC [1;5D gives 115, and 7 is Ctrl with Alt,
    // which gives F1 its Alt code 104 but Left its Ctrl code 115. A key that has no code for its
    // modifier gives its plain code, as Shift-Up does.
    std::string codes;
  } cases[] = {
      {"xterm Up", "\x1b[A", ext(ScanUp)},
      {"DECCKM Up", "\x1bOA", ext(ScanUp)},
      {"xterm Home", "\x1b[H", ext(ScanHome)},
      {"VT220 End", "\x1b[4~", ext(ScanEnd)},
      {"rxvt Home", "\x1b[7~", ext(ScanHome)},
      {"linux F5", "\x1b[[E", ext(63)},
      {"F11", "\x1b[23~", ext(ScanF11)},
      {"F12", "\x1b[24~", ext(ScanF12)},
      {"Shift-Tab", "\x1b[Z", ext(ScanShiftTab)},
      // xterm's modifier forms
      {"Ctrl-Left", "\x1b[1;5D", ext(115)},
      {"Ctrl-Right", "\x1b[1;5C", ext(116)},
      {"Ctrl-End", "\x1b[1;5F", ext(117)},
      {"Ctrl-PgDn", "\x1b[6;5~", ext(118)},
      {"Ctrl-Home", "\x1b[1;5H", ext(119)},
      {"Ctrl-PgUp", "\x1b[5;5~", ext(132)},
      {"Shift-F1", "\x1b[1;2P", ext(84)},
      {"Ctrl-F1", "\x1b[1;5P", ext(94)},
      {"Alt-F1", "\x1b[1;3P", ext(104)},
      {"Ctrl-F5", "\x1b[15;5~", ext(98)},
      {"Alt-F10", "\x1b[21;3~", ext(113)},
      {"Shift-F12", "\x1b[24;2~", ext(136)},
      {"Ctrl-F11", "\x1b[23;5~", ext(137)},
      {"Alt-F12", "\x1b[24;3~", ext(140)},
      {"Ctrl-Shift-F1 is Ctrl-F1", "\x1b[1;6P", ext(94)},
      {"Ctrl-Alt-F1 is Alt-F1, as on the PC", "\x1b[1;7P", ext(104)},
      {"Ctrl-Alt-Left is Ctrl-Left", "\x1b[1;7D", ext(115)},
      {"Shift-Up has no code of its own", "\x1b[1;2A", ext(ScanUp)},
      {"Shift-Del", "\x1b[3;2~", ext(ScanDel)},
      {"old xterm Shift-F1", "\x1bO2P", ext(84)},
      {"old xterm Ctrl-F4", "\x1bO5S", ext(97)},
      // rxvt
      {"rxvt Shift-Up", "\x1b[a", ext(ScanUp)},
      {"rxvt Ctrl-Left", "\x1bOd", ext(115)},
      {"rxvt Ctrl-Right", "\x1bOc", ext(116)},
      {"rxvt Shift-Home", "\x1b[7$", ext(ScanHome)},
      {"rxvt Ctrl-Home", "\x1b[7^", ext(119)},
      {"rxvt Ctrl-End", "\x1b[8^", ext(117)},
      {"rxvt Ctrl-F1", "\x1b[11^", ext(94)},
      {"rxvt Shift-Del", "\x1b[3$", ext(ScanDel)},
      {"rxvt Ctrl-Shift-PgUp is Ctrl-PgUp", "\x1b[5@", ext(132)},
      {"rxvt Alt-Up: Esc before the sequence", "\x1b\x1b[A", ext(ScanUp)},
      {"rxvt Alt-F1", "\x1b\x1bOP", ext(104)},
      {"F13 is Shift-F3", "\x1b[25~", ext(86)},
      {"F20 is Shift-F10", "\x1b[34~", ext(93)},
      // linux console, keypad
      {"linux keypad 5", "\x1b[G", ext(76)},
      {"xterm keypad 5", "\x1b[E", ext(76)},
      {"application keypad Enter", "\x1bOM", "\r"},
      {"application keypad 7", "\x1bOw", "7"},
      // Alt with a letter or digit
      {"Alt-Q", "\x1bq", ext(16)},
      {"Alt-P", "\x1bp", ext(25)},
      {"Alt-A",
       "\x1b"
       "a",
       ext(30)},
      {"Alt-D",
       "\x1b"
       "d",
       ext(32)},
      {"Alt-L", "\x1bl", ext(38)},
      {"Alt-Z", "\x1bz", ext(44)},
      {"Alt-M", "\x1bm", ext(50)},
      {"Alt-Shift-Q is Alt-Q", "\x1bQ", ext(16)},
      {"Alt-Shift-O is Alt-O", "\x1bO", ext(24)},
      {"Alt-O then Enter", "\x1bO\r", ext(24) + "\r"},
      {"Alt-Shift-P is Alt-P", "\x1bP", ext(25)},
      {"Alt-1",
       "\x1b"
       "1",
       ext(120)},
      {"Alt-0",
       "\x1b"
       "0",
       ext(129)},
      {"Alt--", "\x1b-", ext(130)},
      {"Alt-=", "\x1b=", ext(131)},
      {"Alt-Space types a space", "\x1b ", " "},
      {"Alt with punctuation gives nothing", "\x1b,", ""},
      // Complete sequences no row knows: consumed, no key
      {"unknown number", "\x1b[99~", ""},
      {"unknown final", "\x1b[1;5X", ""},
      {"unknown SS3", "\x1bOz", ""},
      {"unknown linux form", "\x1b[[Z", ""},
      {"bad modifier", "\x1b[1;99A", ""},
      {"private CSI", "\x1b[?1;2c", ""},
      {"focus in", "\x1b[I", ""},
      {"bracketed paste start", "\x1b[200~", ""},
      {"intermediate byte", "\x1b[0 q", ""},
      {"kitty key", "\x1b[100;3u", ""},
      {"OSC ended by BEL", "\x1b]0;title\x07", ""},
      {"OSC ended by ST", "\x1b]11;rgb:0/0/0\x1b\\", ""},
      {"APC", "\x1b_Gi=1;OK\x1b\\", ""},
      {"endless parameters", "\x1b[" + std::string(400, '1') + "A", ""},
      {"endless parameters of a known key", "\x1b[" + std::string(40, '0') + "1;5D", ""},
      // Cut off and settled
      {"sequence cut by a control byte", "\x1b[1\r", "\r"},
      {"sequence cut by Esc", "\x1b[1\x1b[B", ext(ScanDown)},
      {"OSC cut by Enter", "\x1b]0;x\r", "\r"},
      {"OSC cut by a sequence", "\x1b]0;x\x1b[A", ext(ScanUp)},
      {"begun CSI settled by silence", "\x1b[", ""},
      {"begun CSI with parameters settled", "\x1b[1;5", ""},
      {"Esc then a control key", "\x1b\r", "\x1b\r"},
      {"Esc then Ctrl-C", "\x1b\x03", "\x1b"},
      {"Esc Esc is one Esc", "\x1b\x1b", "\x1b"},
      {"three Escs", "\x1b\x1b\x1b", "\x1b\x1b"},
      {"lone Esc", "\x1b", "\x1b"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(printable(decode(c.bytes).codes), printable(c.codes)) << c.name;
    // A key right after a finished sequence is a key of its own.
    if (decode(c.bytes, false).codes == c.codes) {
      // Cases whose key comes out only after silence are passed over, since more bytes would
      // change their meaning: a lone Esc followed by ESC [ B reads as Alt-Down and gives Down
      // without the Esc. A begun CSI does get here, as it has no codes either way; the new Esc
      // drops it and starts afresh.
      EXPECT_EQ(printable(decode(c.bytes + "\x1b[B").codes), printable(c.codes + ext(ScanDown))) << c.name;
    }
  }
}

TEST(KeyDecoder, EveryByteGivesFewCodes) {
  // The terminals read no more bytes than the key queue has room for.
  const std::string bursts[] = {"\x1b\x1b\r", "\x1b\x1b\x1b\x1b", "\x1b]x\x1b\x1b", "\x1bO\r", "\x1b[1;5D\xc3\xa9"};
  for (const std::string& burst : bursts) {
    KeyDecoder d;
    for (char ch : burst) {
      // Fresh for each byte, so its size is what that one byte released. In ESC O CR the last byte
      // settles Alt-O and adds Enter: 0, 24 and 13, three codes at once.
      DecodedKeys out;
      FeedKeyByte(d, static_cast<std::uint8_t>(ch), out);
      EXPECT_LE(out.codes.size(), static_cast<std::size_t>(MostCodesPerByte)) << printable(burst);
    }
    DecodedKeys out;
    // Silence can release codes too, so it has to keep to the same bound as a byte.
    KeySilence(d, LoneEscapeMs, out);
    EXPECT_LE(out.codes.size(), static_cast<std::size_t>(MostCodesPerByte)) << printable(burst);
  }
}

TEST(KeyDecoder, PlainBytes) {
  struct Case {
    const char* name;
    // Built with an explicit length where the bytes hold a NUL, since a plain literal would end at
    // it.
    std::string bytes;
    // Typed UTF-8 comes out as its code page 437 byte, so C3 A9 gives 0x82, and a character
    // outside the page gives nothing. E0 83 87 would spell U+00C7, which the page has as 0x80; the
    // empty result shows that the overlong form is refused and not merely missing from the page.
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
      {"Ctrl-C is the break, not a key",
       "a\x03"
       "b",
       "ab", true},
      {"NUL is dropped", std::string("a\0b", 3), "ab", false},
      {"typed ahead in order", "x\x1b[By\x1bOPz", "x" + ext(80) + "y" + ext(59) + "z", false},
      {"UTF-8 e acute", "\xc3\xa9", "\x82", false},
      {"UTF-8 square root", "\xe2\x88\x9a", "\xfb", false},
      {"UTF-8 box corner", "\xe2\x95\x94", "\xc9", false},
      {"UTF-8 without a code page 437 character",
       "\xe2\x82\xac"
       "a",
       "a", false},
      {"four-byte UTF-8",
       "\xf0\x9f\x98\x80"
       "a",
       "a", false},
      {"glyph of a control byte is no key", "\xe2\x98\xba", "", false},
      {"overlong form",
       "\xc1\x81"
       "a",
       "a", false},
      // Overlong forms above ASCII, surrogates and what lies past Unicode are
      // no characters either: no key, whatever character they would spell.
      {"overlong form of a three-byte character", "\xe0\x83\x87", "", false},
      {"overlong form of a four-byte character", "\xf0\x80\x83\x87", "", false},
      {"surrogate", "\xed\xa0\x80", "", false},
      {"past Unicode", "\xf4\x90\x80\x80", "", false},
      {"key after bytes that are no character",
       "\xe0\x83\x87"
       "a",
       "a", false},
      {"escape sequence cuts a character short", "\xe2\x88\x1b[B", ext(ScanDown), false},
      {"character cut short",
       "\xc3"
       "a",
       "a", false},
      {"stray continuation byte",
       "\x80"
       "a",
       "a", false},
      {"half a character at the end", "a\xe2\x88", "a", false},
  };
  for (const auto& c : cases) {
    Result r = decode(c.bytes);
    EXPECT_EQ(printable(r.codes), printable(c.codes)) << c.name;
    // Checked for each row, so that a byte other than Ctrl-C raising the break would show.
    EXPECT_EQ(r.ctrlBreak, c.ctrlBreak) << c.name;
  }
}

TEST(KeyDecoder, LoneEscNeedsSilence) {
  KeyDecoder d;
  DecodedKeys out;
  // -1 stands for no wait at all: nothing is begun that silence could settle.
  EXPECT_EQ(KeyWaitMs(d), -1);
  FeedKeyByte(d, 27, out);
  EXPECT_EQ(KeyWaitMs(d), LoneEscapeMs);
  KeySilence(d, LoneEscapeMs - 20, out);
  // Silences add up, and the wait is what remains of LoneEscapeMs: after 30 of 50 ms it is 20.
  EXPECT_EQ(KeyWaitMs(d), 20);
  EXPECT_EQ(out.codes, "");
  // Bytes that come in time still make a sequence.
  FeedKeyByte(d, '[', out);
  // Each byte starts the count again. The 30 ms before the bracket and these 49 exceed 50
  // together, yet the sequence stays open and the A completes it as Up.
  KeySilence(d, LoneEscapeMs - 1, out);
  FeedKeyByte(d, 'A', out);
  EXPECT_EQ(printable(out.codes), printable(ext(ScanUp)));

  // The decoder appends to out, so the Up has to be cleared before the next check.
  out.codes.clear();
  FeedKeyByte(d, 27, out);
  KeySilence(d, LoneEscapeMs / 2, out);
  // Two halves reach the limit exactly, 25 and 25 ms, and reaching it is enough to make the Esc a
  // key. LoneEscapeMs has to be even for this to hold.
  KeySilence(d, LoneEscapeMs / 2, out);
  EXPECT_EQ(out.codes, "\x1b");
  EXPECT_EQ(KeyWaitMs(d), -1);
}

// Esc and a letter 49 ms apart are Alt with the letter; 50 ms apart they are
// the Esc key and the letter.
TEST(KeyDecoder, FiftyMillisecondsOfSilenceMakeEscAKey) {
  struct Case {
    // Given to the decoder in a single call, between the Esc and the bytes of after.
    int silenceMs;
    const char* after;
    // Once the Esc has come out as a key, later bytes no longer belong to it: after 50 ms "[B" is
    // two typed characters, after 49 ms it completes Down. With nothing after it, 49 ms leaves the
    // Esc pending and no code out.
    std::string codes;
  } cases[] = {
      {49, "d", ext(32)},
      {50, "d",
       "\x1b"
       "d"},
      {49, "[B", ext(ScanDown)},
      {50, "[B", "\x1b[B"},
      {49, "", ""},
      {50, "", "\x1b"},
  };
  for (const auto& c : cases) {
    KeyDecoder d;
    DecodedKeys out;
    FeedKeyByte(d, 27, out);
    KeySilence(d, c.silenceMs, out);
    for (const char* p = c.after; *p; ++p) FeedKeyByte(d, static_cast<std::uint8_t>(*p), out);
    EXPECT_EQ(printable(out.codes), printable(c.codes)) << c.silenceMs << " ms, then " << c.after;
  }
}

TEST(KeyDecoder, InputEndSettlesWhatWasBegun) {
  // The end of input settles what is pending as silence would: a begun Esc is the Esc key, and ESC
  // O, which might have become a longer sequence, is Alt-O.
  for (const auto& [bytes, codes] : {std::pair<std::string, std::string>{"q\x1b", "q\x1b"}, {"\x1bO", ext(24)}}) {
    KeyDecoder d;
    DecodedKeys out;
    for (char ch : bytes) FeedKeyByte(d, static_cast<std::uint8_t>(ch), out);
    KeyInputEnded(d, out);
    EXPECT_EQ(printable(out.codes), printable(codes));
  }
  KeyDecoder d;
  DecodedKeys out;
  for (char ch : std::string("q\x1b[")) FeedKeyByte(d, static_cast<std::uint8_t>(ch), out);
  KeyInputEnded(d, out);
  // The q came out at once; the unfinished CSI is dropped without leaving its Esc or bracket
  // behind as keys.
  EXPECT_EQ(out.codes, "q");
  // Nothing may stay pending after the end, or a caller would go on waiting for it.
  EXPECT_EQ(KeyWaitMs(d), -1);
}

}  // namespace
