// The key decoder: turns the bytes a terminal sends into the key codes
// NextKey gives (a character code, or 0 followed by a DOS scan code). It is a
// pure function of the bytes and of the time that passes between them, so it
// is tested without a terminal and without a clock.
#pragma once

#include <cstdint>
#include <span>
#include <string>

// An Esc followed by this much silence is the Esc key, not the start of a
// sequence.
constexpr int LoneEscapeMs = 50;

struct KeyDecoder {
  std::string pending;  // an escape sequence or a UTF-8 character begun
  int quietMs = 0;      // silence since the last byte
  bool afterCR = false; // the last byte was a carriage return
};

// What a step of decoding gives: key codes in order, and whether Ctrl-C was
// typed (it is the Ctrl-Break, not a key).
struct DecodedKeys {
  std::string codes;
  bool ctrlBreak = false;
};

void FeedKeyByte(KeyDecoder& decoder, std::uint8_t byte, DecodedKeys& out);
// ms milliseconds passed without a byte.
void KeySilence(KeyDecoder& decoder, int ms, DecodedKeys& out);
// No byte will come any more: what was begun is given as it stands.
void KeyInputEnded(KeyDecoder& decoder, DecodedKeys& out);
// How long to wait for the rest of a begun sequence before KeySilence
// settles it; -1 when nothing is begun.
int KeyWaitMs(const KeyDecoder& decoder);

// The known sequences, without their leading Esc, and the scan codes they
// give.
struct KeySequence {
  const char* bytes;
  std::uint8_t scan;
};
std::span<const KeySequence> KeySequences();
