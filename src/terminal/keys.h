// The key decoder: turns the bytes a terminal sends into the key codes
// NextKey gives (a character code, or 0 followed by a DOS scan code). It is a
// pure function of the bytes and of the time that passes between them, so it
// is tested without a terminal and without a clock.
//
// Every sequence a terminal sends is one key press at most, as every key
// press was one under DOS: a known sequence gives its key, any other
// complete control sequence is consumed whole and gives none.
#pragma once

#include <cstdint>
#include <string>

#include "text/utf8.h"

// An Esc followed by this much silence is the Esc key, not the start of a
// sequence.
constexpr int LoneEscapeMs = 50;

struct KeyDecoder {
  std::string pending;     // an escape sequence begun
  Utf8Decoder utf8;        // a UTF-8 character begun
  bool tooLong = false;    // the begun sequence outgrew pending: no key
  bool inString = false;   // inside an OSC, APC or PM string
  bool stringEsc = false;  // ... right after an Esc in it
  int quietMs = 0;         // silence since the last byte
  bool afterCR = false;    // the last byte was a carriage return
};

// What a step of decoding gives: key codes in order, and whether Ctrl-C was
// typed (it is the Ctrl-Break, not a key).
struct DecodedKeys {
  std::string codes;
  bool ctrlBreak = false;
};

// One byte gives at most this many key codes.
constexpr int MostCodesPerByte = 3;

void FeedKeyByte(KeyDecoder& decoder, std::uint8_t byte, DecodedKeys& out);
// ms milliseconds passed without a byte.
void KeySilence(KeyDecoder& decoder, int ms, DecodedKeys& out);
// No byte will come any more: what was begun is settled as silence would.
void KeyInputEnded(KeyDecoder& decoder, DecodedKeys& out);
// How long to wait for the rest of a begun sequence before KeySilence
// settles it; -1 when nothing is begun.
int KeyWaitMs(const KeyDecoder& decoder);
