// The key decoder. Bytes arrive one at a time; an Esc starts a sequence that
// is matched against one table, with xterm's modifier forms on top. What no
// table row knows comes out as Esc and its bytes, as keys, never dropped.
#include "platform/keys.h"

#include <charconv>
#include <optional>

#include "platform/cp437.h"

namespace {

// DOS scan codes.
enum : std::uint8_t {
  ShiftTab = 15,
  F1 = 59, F2, F3, F4, F5, F6, F7, F8, F9, F10,
  Home = 71, Up = 72, PgUp = 73, Left = 75, Right = 77, End = 79, Down = 80, PgDn = 81, Ins = 82, Del = 83,
  F11 = 133, F12 = 134,
};

constexpr KeySequence Sequences[] = {
    {"[A", Up},     // xterm, tmux, screen, linux console: cursor keys in normal mode
    {"[B", Down},
    {"[C", Right},
    {"[D", Left},
    {"OA", Up},     // xterm and others in application cursor mode (DECCKM)
    {"OB", Down},
    {"OC", Right},
    {"OD", Left},
    {"[H", Home},   // xterm
    {"[F", End},
    {"OH", Home},   // xterm in application cursor mode
    {"OF", End},
    {"[1~", Home},  // VT220, tmux, screen, linux console
    {"[4~", End},
    {"[7~", Home},  // rxvt
    {"[8~", End},
    {"[2~", Ins},   // xterm, VT220, rxvt, linux console, tmux
    {"[3~", Del},
    {"[5~", PgUp},
    {"[6~", PgDn},
    {"OP", F1},     // xterm, tmux, screen
    {"OQ", F2},
    {"OR", F3},
    {"OS", F4},
    {"[11~", F1},   // rxvt, older xterm
    {"[12~", F2},
    {"[13~", F3},
    {"[14~", F4},
    {"[[A", F1},    // linux console
    {"[[B", F2},
    {"[[C", F3},
    {"[[D", F4},
    {"[[E", F5},
    {"[15~", F5},   // xterm, rxvt, tmux
    {"[17~", F6},   // all of them from F6 on
    {"[18~", F7},
    {"[19~", F8},
    {"[20~", F9},
    {"[21~", F10},
    {"[23~", F11},
    {"[24~", F12},
    {"[Z", ShiftTab},  // xterm, tmux, rxvt: Shift-Tab (DOS gives 0, 15)
    {"[E", 76},     // xterm: the keypad's centre key (DOS keypad 5)
    {"OE", 76},     // xterm in application cursor mode
};

// DOS codes of keys held with Shift, Ctrl or Alt, where DOS has one; 0 means
// DOS has none and the plain key's code is given.
struct ModifiedCodes {
  std::uint8_t key, shift, ctrl, alt;
};
constexpr ModifiedCodes Modified[] = {
    {F1, 84, 94, 104}, {F2, 85, 95, 105}, {F3, 86, 96, 106}, {F4, 87, 97, 107}, {F5, 88, 98, 108},
    {F6, 89, 99, 109}, {F7, 90, 100, 110}, {F8, 91, 101, 111}, {F9, 92, 102, 112}, {F10, 93, 103, 113},
    {F11, 135, 137, 139}, {F12, 136, 138, 140},
    {Left, 0, 115, 0}, {Right, 0, 116, 0}, {End, 0, 117, 0}, {PgDn, 0, 118, 0}, {Home, 0, 119, 0},
    {PgUp, 0, 132, 0},
};

std::optional<std::uint8_t> lookUp(std::string_view bytes) {
  for (const auto& row : Sequences)
    if (bytes == row.bytes) return row.scan;
  return std::nullopt;
}

// xterm's modified keys: "[1;mX" for a key sent as "[X" or "OX", "[n;m~"
// for one sent as "[n~"; m - 1 holds Shift 1, Alt 2, Ctrl 4.
std::optional<std::uint8_t> lookUpModified(std::string_view bytes) {
  if (bytes.size() < 5 || bytes[0] != '[') return std::nullopt;
  std::size_t semicolon = bytes.find(';');
  if (semicolon == std::string_view::npos) return std::nullopt;
  std::string_view key = bytes.substr(1, semicolon - 1);
  char final = bytes.back();
  std::string_view modText = bytes.substr(semicolon + 1, bytes.size() - semicolon - 2);
  int modifier = 0;
  auto [end, error] = std::from_chars(modText.data(), modText.data() + modText.size(), modifier);
  if (error != std::errc() || end != modText.data() + modText.size() || modifier < 2 || modifier > 16)
    return std::nullopt;
  std::optional<std::uint8_t> scan;
  if (final == '~') {
    scan = lookUp("[" + std::string(key) + "~");
  } else if (key == "1") {
    scan = lookUp(std::string("[") + final);
    if (!scan) scan = lookUp(std::string("O") + final);
  }
  if (!scan) return std::nullopt;
  int held = modifier - 1;
  for (const auto& row : Modified) {
    if (row.key != *scan) continue;
    if ((held & 4) && row.ctrl) return row.ctrl;
    if ((held & 2) && row.alt) return row.alt;
    if ((held & 1) && row.shift) return row.shift;
  }
  return scan;
}

enum class Match { NeedMore, Known, NotKnown };

// No key's sequence is longer; a longer one (garbage, a paste) is no key.
constexpr std::size_t LongestSequence = 16;

// Where an escape sequence stands; pending starts with Esc.
Match matchEscape(const std::string& pending, std::uint8_t& scan) {
  std::string_view body = std::string_view(pending).substr(1);
  if (body.empty()) return Match::NeedMore;
  if (body.size() > LongestSequence) return Match::NotKnown;
  auto finish = [&](std::optional<std::uint8_t> found) {
    if (!found) return Match::NotKnown;
    scan = *found;
    return Match::Known;
  };
  if (body[0] == 'O') {
    if (body.size() < 2) return Match::NeedMore;
    return finish(lookUp(body));
  }
  if (body[0] != '[') return Match::NotKnown;
  if (body.size() >= 2 && body[1] == '[') {  // linux console function keys
    if (body.size() < 3) return Match::NeedMore;
    return finish(lookUp(body));
  }
  // A control sequence: parameters, intermediates, one final byte.
  for (std::size_t i = 1; i < body.size(); ++i) {
    auto b = static_cast<std::uint8_t>(body[i]);
    if (b >= 0x40 && b <= 0x7E) {
      if (i + 1 != body.size()) return Match::NotKnown;
      std::optional<std::uint8_t> found = lookUp(body);
      if (!found) found = lookUpModified(body);
      return finish(found);
    }
    if (b < 0x20 || b > 0x3F) return Match::NotKnown;
  }
  return Match::NeedMore;
}

void feedPlain(KeyDecoder& d, std::uint8_t byte, DecodedKeys& out);

// The sequence is no key: Esc is a key of its own, and the bytes after it
// are decoded afresh.
void giveUpEscape(KeyDecoder& d, DecodedKeys& out) {
  std::string rest = d.pending.substr(1);
  d.pending.clear();
  out.codes.push_back(27);
  for (char ch : rest) FeedKeyByte(d, static_cast<std::uint8_t>(ch), out);
}

std::size_t utf8Length(std::uint8_t lead) {
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

void finishUtf8(KeyDecoder& d, DecodedKeys& out) {
  const std::string& s = d.pending;
  auto lead = static_cast<std::uint8_t>(s[0]);
  char32_t cp = lead & (s.size() == 2 ? 0x1F : s.size() == 3 ? 0x0F : 0x07);
  for (std::size_t i = 1; i < s.size(); ++i) cp = (cp << 6) | (static_cast<std::uint8_t>(s[i]) & 0x3F);
  d.pending.clear();
  // Overlong forms of ASCII are not characters.
  if (cp < 0x80) return;
  if (auto byte = UnicodeToCp437(cp)) out.codes.push_back(static_cast<char>(*byte));
}

void feedPlain(KeyDecoder& d, std::uint8_t byte, DecodedKeys& out) {
  bool afterCR = d.afterCR;
  d.afterCR = false;
  switch (byte) {
    case 0:  // Ctrl-@: no code that NextKey could give on its own
      return;
    case 3:
      out.ctrlBreak = true;
      return;
    case 8:
    case 127:  // most terminals send Backspace as 127
      out.codes.push_back(8);
      return;
    case 13:
      out.codes.push_back(13);
      d.afterCR = true;
      return;
    case 10:  // Enter from terminals and files that send LF; CR LF is one Enter
      if (!afterCR) out.codes.push_back(13);
      return;
    case 27:
      d.pending.push_back(27);
      return;
    default:
      if (byte < 0x80) {
        out.codes.push_back(static_cast<char>(byte));
      } else if (utf8Length(byte) != 0) {
        d.pending.push_back(static_cast<char>(byte));
      }
      // Anything else is no UTF-8 character start: dropped.
  }
}

}  // namespace

void FeedKeyByte(KeyDecoder& d, std::uint8_t byte, DecodedKeys& out) {
  d.quietMs = 0;
  if (d.pending.empty()) {
    feedPlain(d, byte, out);
    return;
  }
  if (d.pending[0] == 27) {
    d.pending.push_back(static_cast<char>(byte));
    std::uint8_t scan = 0;
    switch (matchEscape(d.pending, scan)) {
      case Match::NeedMore:
        return;
      case Match::Known:
        d.pending.clear();
        out.codes.push_back(0);
        out.codes.push_back(static_cast<char>(scan));
        return;
      case Match::NotKnown:
        giveUpEscape(d, out);
        return;
    }
  }
  // Inside a UTF-8 character.
  if ((byte & 0xC0) != 0x80) {
    d.pending.clear();  // cut short: the broken character is dropped
    feedPlain(d, byte, out);
    return;
  }
  d.pending.push_back(static_cast<char>(byte));
  if (d.pending.size() == utf8Length(static_cast<std::uint8_t>(d.pending[0]))) finishUtf8(d, out);
}

void KeySilence(KeyDecoder& d, int ms, DecodedKeys& out) {
  d.afterCR = false;
  if (d.pending.empty()) return;
  d.quietMs += ms;
  if (d.quietMs < LoneEscapeMs) return;
  KeyInputEnded(d, out);
}

void KeyInputEnded(KeyDecoder& d, DecodedKeys& out) {
  // Giving up a sequence can begin another (Esc Esc): settle until none is left.
  while (!d.pending.empty()) {
    if (d.pending[0] == 27)
      giveUpEscape(d, out);
    else
      d.pending.clear();  // half a UTF-8 character
  }
  d.quietMs = 0;
}

int KeyWaitMs(const KeyDecoder& d) {
  if (d.pending.empty()) return -1;
  return d.quietMs >= LoneEscapeMs ? 0 : LoneEscapeMs - d.quietMs;
}

std::span<const KeySequence> KeySequences() { return Sequences; }
