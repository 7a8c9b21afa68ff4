// The key decoder. Bytes arrive one at a time; an Esc starts a sequence that
// is matched against one table, with the modifier forms of xterm and rxvt on
// top. A complete sequence that no row knows is consumed and gives no key;
// Esc with a letter or digit is Alt with that key.
#include "terminal/keys.h"

#include <charconv>
#include <optional>

#include "console/dos_keys.h"
#include "terminal/key_table.h"
#include "text/cp437.h"

namespace {

// clang-format off
constexpr KeySequence Sequences[] = {
    {"[A", ScanUp},     // xterm, tmux, screen, linux console: cursor keys in normal mode
    {"[B", ScanDown},
    {"[C", ScanRight},
    {"[D", ScanLeft},
    {"OA", ScanUp},     // xterm and others in application cursor mode (DECCKM)
    {"OB", ScanDown},
    {"OC", ScanRight},
    {"OD", ScanLeft},
    {"[a", ScanUp},     // rxvt: Shift with the cursor keys (DOS has no codes of their own)
    {"[b", ScanDown},
    {"[c", ScanRight},
    {"[d", ScanLeft},
    {"Oa", ScanUp},     // rxvt: Ctrl with the cursor keys
    {"Ob", ScanDown},
    {"Oc", ScanCtrlRight},
    {"Od", ScanCtrlLeft},
    {"[H", ScanHome},   // xterm
    {"[F", ScanEnd},
    {"OH", ScanHome},   // xterm in application cursor mode
    {"OF", ScanEnd},
    {"[1~", ScanHome},  // VT220, tmux, screen, linux console
    {"[4~", ScanEnd},
    {"[7~", ScanHome},  // rxvt
    {"[8~", ScanEnd},
    {"[2~", ScanIns},   // xterm, VT220, rxvt, linux console, tmux
    {"[3~", ScanDel},
    {"[5~", ScanPgUp},
    {"[6~", ScanPgDn},
    {"OP", ScanF1},     // xterm, tmux, screen
    {"OQ", ScanF1 + 1},
    {"OR", ScanF1 + 2},
    {"OS", ScanF1 + 3},
    {"[11~", ScanF1},   // rxvt, older xterm
    {"[12~", ScanF1 + 1},
    {"[13~", ScanF1 + 2},
    {"[14~", ScanF1 + 3},
    {"[[A", ScanF1},    // linux console
    {"[[B", ScanF1 + 1},
    {"[[C", ScanF1 + 2},
    {"[[D", ScanF1 + 3},
    {"[[E", ScanF1 + 4},
    {"[15~", ScanF1 + 4},  // xterm, rxvt, tmux
    {"[17~", ScanF1 + 5},  // all of them from F6 on
    {"[18~", ScanF1 + 6},
    {"[19~", ScanF1 + 7},
    {"[20~", ScanF1 + 8},
    {"[21~", ScanF10},
    {"[23~", ScanF11},
    {"[24~", ScanF12},
    // F13-F20: rxvt and the linux console send them for Shift-F3 to
    // Shift-F10 (their Shift-F1 and Shift-F2 are F11 and F12).
    {"[25~", ScanShiftF1 + 2},
    {"[26~", ScanShiftF1 + 3},
    {"[28~", ScanShiftF1 + 4},
    {"[29~", ScanShiftF1 + 5},
    {"[31~", ScanShiftF1 + 6},
    {"[32~", ScanShiftF1 + 7},
    {"[33~", ScanShiftF1 + 8},
    {"[34~", ScanShiftF1 + 9},
    {"[Z", ScanShiftTab},  // xterm, tmux, rxvt: Shift-Tab (DOS gives 0, 15)
    {"[E", ScanKeypad5},   // xterm: the keypad's centre key
    {"OE", ScanKeypad5},   // xterm in application cursor mode
    {"[G", ScanKeypad5},   // linux console
    // The keypad in application mode (DECKPAM) types what it types otherwise.
    {"OM", 0, KeyEnter},
    {"Oj", 0, '*'}, {"Ok", 0, '+'}, {"Ol", 0, ','}, {"Om", 0, '-'}, {"On", 0, '.'}, {"Oo", 0, '/'},
    {"Op", 0, '0'}, {"Oq", 0, '1'}, {"Or", 0, '2'}, {"Os", 0, '3'}, {"Ot", 0, '4'},
    {"Ou", 0, '5'}, {"Ov", 0, '6'}, {"Ow", 0, '7'}, {"Ox", 0, '8'}, {"Oy", 0, '9'}, {"OX", 0, '='},
};
// clang-format on

// No key's sequence is longer; the bytes of a longer one are not kept.
constexpr std::size_t LongestSequence = 16;

const KeySequence* lookUp(std::string_view bytes) {
  for (const auto& row : Sequences)
    if (bytes == row.bytes) return &row;
  return nullptr;
}

struct Held {
  bool shift = false, ctrl = false, alt = false;
};

// xterm's modifier parameter m: m - 1 holds Shift 1, Alt 2, Ctrl 4.
std::optional<Held> xtermModifier(std::string_view text, bool alt) {
  int m = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), m);
  if (text.empty() || error != std::errc() || end != text.data() + text.size() || m < 1 || m > 16) return std::nullopt;
  return Held{((m - 1) & 1) != 0, ((m - 1) & 4) != 0, alt || ((m - 1) & 2) != 0};
}

bool allDigits(std::string_view text) {
  for (char ch : text)
    if (ch < '0' || ch > '9') return false;
  return !text.empty();
}

// What a finished sequence gives.
enum class Outcome {
  NeedMore,     // not finished yet
  Key,          // finished: the key in `key`
  NoKey,        // finished: consumed, no key
  Dropped,      // broken off by the last byte: no key (or `key` when it has a
                // scan code), then the last byte decoded afresh
  EscapeKey,    // the Esc was a key of its own: Esc, then the last byte decoded afresh
  StringBegun,  // an OSC, APC or PM string begins: consumed up to its end
};

struct Match {
  Outcome outcome;
  KeySequence key{};
};

Match keyOf(const KeySequence* row, Held held) {
  if (!row) return {Outcome::NoKey};
  KeySequence key = *row;
  if (key.ch == 0) key.scan = ModifiedScan(key.scan, held.shift, held.ctrl, held.alt);
  return {Outcome::Key, key};
}

Match extended(std::uint8_t scan) { return {Outcome::Key, KeySequence{"", scan}}; }

// A finished control sequence: "[", parameters, intermediates, final.
// "[" + params + "~", built by appending: GCC 12 warns falsely about
// overlapping copies in the operator+ chain at -O3.
std::string tildeForm(std::string_view number) {
  std::string form = "[";
  form.append(number);
  form.push_back('~');
  return form;
}

Match finishedCsi(std::string_view body, bool alt) {
  const std::string form(body);
  if (const KeySequence* row = lookUp(form)) return keyOf(row, Held{false, false, alt});
  const char final = body.back();
  const std::string_view params = body.substr(1, body.size() - 2);
  // rxvt: Shift, Ctrl and both with the keys it sends as "[n~".
  if ((final == '$' || final == '^' || final == '@') && allDigits(params)) {
    const KeySequence* row = lookUp(tildeForm(params));
    return keyOf(row, Held{final != '^', final != '$', alt});
  }
  // xterm: "[1;mX" for a key sent as "[X" or "OX", "[n;m~" for one sent as "[n~".
  const std::size_t semicolon = params.find(';');
  if (semicolon == std::string_view::npos) return {Outcome::NoKey};
  std::optional<Held> held = xtermModifier(params.substr(semicolon + 1), alt);
  if (!held) return {Outcome::NoKey};
  const std::string_view number = params.substr(0, semicolon);
  if (final == '~') return keyOf(lookUp(tildeForm(number)), *held);
  if (number != "1") return {Outcome::NoKey};
  const KeySequence* row = lookUp(std::string("[") + final);
  if (!row) row = lookUp(std::string("O") + final);
  if (row && row->ch != 0) return {Outcome::NoKey};
  return keyOf(row, *held);
}

Match matchCsi(std::string_view body, bool alt) {
  if (body.size() == 1) return {Outcome::NeedMore};
  if (body[1] == '[') {  // linux console function keys: "[[" and one letter
    if (body.size() == 2) return {Outcome::NeedMore};
    auto b = static_cast<std::uint8_t>(body[2]);
    if (b < 0x20 || b > 0x7E) return {Outcome::Dropped};
    return keyOf(lookUp(body), Held{false, false, alt});
  }
  const auto b = static_cast<std::uint8_t>(body.back());
  const std::string_view params = body.substr(1, body.size() - 2);
  if (b >= 0x40 && b <= 0x7E) return finishedCsi(body, alt);
  if (b == '$' && allDigits(params)) return finishedCsi(body, alt);  // rxvt's Shift form
  if (b >= 0x20 && b <= 0x3F) return {Outcome::NeedMore};
  return {Outcome::Dropped};
}

Match matchSs3(std::string_view body, bool alt) {
  if (body.size() == 1) return {Outcome::NeedMore};
  const auto b = static_cast<std::uint8_t>(body.back());
  const std::string_view params = body.substr(1, body.size() - 2);
  if (b >= 0x40 && b <= 0x7E) {
    const KeySequence* row = lookUp(std::string("O") + static_cast<char>(b));
    if (params.empty()) return keyOf(row, Held{false, false, alt});
    // Older xterm: the modifier between "O" and the key ("O2P" is Shift-F1).
    std::optional<Held> held = xtermModifier(params, alt);
    return held ? keyOf(row, *held) : Match{Outcome::NoKey};
  }
  if (b >= 0x30 && b <= 0x3F) return {Outcome::NeedMore};
  // Esc O and a control byte: Alt-O, then that byte's key.
  if (params.empty()) return {Outcome::Dropped, KeySequence{"", AltScan('O')}};
  return {Outcome::Dropped};
}

// Where an escape sequence stands; pending starts with Esc.
Match matchEscape(std::string_view pending) {
  std::string_view body = pending.substr(1);
  bool alt = false;
  // Esc before a sequence: the key held with Alt (rxvt, and xterm's metaSendsEscape).
  if (!body.empty() && body[0] == 27) {
    body = body.substr(1);
    alt = true;
  }
  if (body.empty()) return {Outcome::NeedMore};
  const auto b = static_cast<std::uint8_t>(body[0]);
  if (b < 0x20 || b >= 0x7F) return {Outcome::EscapeKey};
  switch (b) {
    case '[':
      return matchCsi(body, alt);
    case 'O':
      return matchSs3(body, alt);
    case ']':  // OSC
    case '_':  // APC
    case '^':  // PM
      return {Outcome::StringBegun};
    case ' ':  // Alt-Space types a space on the PC
      return {Outcome::Key, KeySequence{"", 0, ' '}};
  }
  // Esc and a character at once: Alt with that key, where DOS has a code.
  if (std::uint8_t scan = AltScan(static_cast<char>(b))) return extended(scan);
  return {Outcome::NoKey};
}

void feedPlain(KeyDecoder& d, std::uint8_t byte, DecodedKeys& out);

// Something begun that silence settles.
bool begun(const KeyDecoder& d) { return !d.pending.empty() || d.inString || Utf8Begun(d.utf8); }

void give(const KeySequence& key, DecodedKeys& out) {
  if (key.ch != 0) {
    out.codes.push_back(static_cast<char>(key.ch));
    return;
  }
  out.codes.push_back(0);
  out.codes.push_back(static_cast<char>(key.scan));
}

void clearEscape(KeyDecoder& d) {
  d.pending.clear();
  d.tooLong = false;
}

void feedEscape(KeyDecoder& d, std::uint8_t byte, DecodedKeys& out) {
  d.pending.push_back(static_cast<char>(byte));
  const Match match = matchEscape(d.pending);
  switch (match.outcome) {
    case Outcome::NeedMore:
      // Parameters past any key's length are not kept; the sequence still
      // runs to its final byte and then gives no key.
      if (d.pending.size() > LongestSequence) {
        d.pending.pop_back();
        d.tooLong = true;
      }
      return;
    case Outcome::Key: {
      const bool tooLong = d.tooLong;
      clearEscape(d);
      if (!tooLong) give(match.key, out);
      return;
    }
    case Outcome::NoKey:
      clearEscape(d);
      return;
    case Outcome::Dropped:
      clearEscape(d);
      if (match.key.scan != 0) give(match.key, out);
      FeedKeyByte(d, byte, out);
      return;
    case Outcome::EscapeKey:
      clearEscape(d);
      out.codes.push_back(static_cast<char>(KeyEscape));
      FeedKeyByte(d, byte, out);
      return;
    case Outcome::StringBegun:
      clearEscape(d);
      d.inString = true;
      d.stringEsc = false;
      return;
  }
}

// Inside an OSC, APC or PM string: everything up to BEL or ESC \ goes. Any
// other control byte cuts the string off and is decoded afresh; an Esc that
// is not ESC \ begins a sequence of its own.
void feedString(KeyDecoder& d, std::uint8_t byte, DecodedKeys& out) {
  if (d.stringEsc) {
    d.inString = d.stringEsc = false;
    if (byte == '\\') return;
    d.pending.push_back(27);
    feedEscape(d, byte, out);
    return;
  }
  if (byte == 27) {
    d.stringEsc = true;
  } else if (byte == 7) {
    d.inString = false;
  } else if (byte < 0x20) {
    d.inString = false;
    feedPlain(d, byte, out);
  }
}

// A character typed in UTF-8 gives its code page 437 byte, and none when
// code page 437 lacks it. Bytes that are no UTF-8 give no key, as a byte
// that starts no character always has: the byte that breaks a character
// off is decoded afresh, so an Esc or an Enter right after half a
// character still counts.
void feedUtf8(KeyDecoder& d, std::uint8_t byte, DecodedKeys& out) {
  switch (FeedUtf8(d.utf8, byte)) {
    case Utf8Step::More:
    case Utf8Step::Stray:
      return;
    case Utf8Step::Char:
      if (auto cp437 = UnicodeToCp437(d.utf8.ch)) out.codes.push_back(static_cast<char>(*cp437));
      return;
    case Utf8Step::Broken:
      feedPlain(d, byte, out);
      return;
  }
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
      out.codes.push_back(static_cast<char>(KeyBackspace));
      return;
    case 13:
      out.codes.push_back(static_cast<char>(KeyEnter));
      d.afterCR = true;
      return;
    case 10:  // Enter from terminals and files that send LF; CR LF is one Enter
      if (!afterCR) out.codes.push_back(static_cast<char>(KeyEnter));
      return;
    case 27:
      d.pending.push_back(27);
      return;
    default:
      if (byte < 0x80)
        out.codes.push_back(static_cast<char>(byte));
      else
        feedUtf8(d, byte, out);
  }
}

}  // namespace

void FeedKeyByte(KeyDecoder& d, std::uint8_t byte, DecodedKeys& out) {
  d.quietMs = 0;
  if (d.inString) {
    feedString(d, byte, out);
    return;
  }
  if (Utf8Begun(d.utf8)) {
    feedUtf8(d, byte, out);
    return;
  }
  if (d.pending.empty()) {
    feedPlain(d, byte, out);
    return;
  }
  feedEscape(d, byte, out);
}

void KeySilence(KeyDecoder& d, int ms, DecodedKeys& out) {
  d.afterCR = false;
  if (!begun(d)) return;
  d.quietMs += ms;
  if (d.quietMs < LoneEscapeMs) return;
  KeyInputEnded(d, out);
}

void KeyInputEnded(KeyDecoder& d, DecodedKeys& out) {
  // Silence after Esc (or Esc Esc) is the Esc key, after Esc O it is Alt-O;
  // a sequence begun further is no key, nor is a string or half a character.
  const std::string& p = d.pending;
  if (!p.empty() && p[0] == 27 && !d.tooLong) {
    const std::string_view body = std::string_view(p).substr(p.size() > 1 && p[1] == 27 ? 2 : 1);
    if (body.empty())
      out.codes.push_back(static_cast<char>(KeyEscape));
    else if (body == "O")
      give(KeySequence{"", AltScan('O')}, out);
  }
  clearEscape(d);
  d.utf8 = Utf8Decoder{};
  d.inString = d.stringEsc = false;
  d.quietMs = 0;
}

int KeyWaitMs(const KeyDecoder& d) {
  if (!begun(d)) return -1;
  return d.quietMs >= LoneEscapeMs ? 0 : LoneEscapeMs - d.quietMs;
}

std::span<const KeySequence> KeySequences() { return Sequences; }
