// The ANSI escape interpreter: the writer hands it the escape character and
// the characters that follow, and it performs the sequence when complete.
// The dialect is its own, not the ANSI standard: J and m share one
// parameter reader, parameters are at most two digits, bold and blink depend
// on codes seen earlier in the same writer call, and moves past a screen edge
// are dropped rather than clamped.
#pragma once

#include <cstdint>
#include <string_view>

#include "text/short_text.h"

// What the interpreter remembers between characters, lists and calls.
struct AnsiColourState {
  bool Collecting = false;           // characters are being gathered into EscapeBuffer
  bool Blink = false;                // code 5 seen in this writer call
  bool Bold = false;                 // code 1 seen in this writer call
  bool ResetSeen = false;            // the current code list held a 0
  bool OtherCodeSeen = false;        // ... a 0, 2, 5, 30-37 or 40-47
  bool ForeSeen = false;             // ... a foreground code 30-37
  bool BackSeen = false;             // ... a background code 40-47
  bool AfterEsc = false;             // the character before was an escape
  std::uint16_t EscSavedColumn = 0;  // kept by ESC[s, for the whole run
  std::uint16_t EscSavedRow = 0;
  std::uint16_t ForeIndex = 0;  // ANSI number (0-7) of the last foreground code
};

extern AnsiColourState ColourState;
// What has been gathered since the escape: "[" first, then the parameters
// and, once complete, the final character. The escape itself is not kept.
extern ShortText EscapeBuffer;

// The characters that end a sequence: 14, A, B, C, D, H, J, K, f, k, m, s, u.
extern const std::string_view EscapeEnders;

// Called by the writer at the start of every call and at the clear code.
void ResetEscapeState();
// The writer met an escape character (27).
void BeginEscape();
// True while characters are being gathered into a sequence.
bool EscapeCollecting();
// A character that is not form feed, tab, escape or a backtick code, while
// a sequence is being gathered.
void CollectEscape(std::uint8_t ch);
// Performs a complete sequence as gathered in EscapeBuffer.
void RunEscape(const ShortText& sequence);
// One numeric code of an m or J list.
void ApplyAnsiCode(int code);

// Puts the whole interpreter state to its program-start values: no sequence
// gathered, no code seen, the saved cursor position at its start.
void StartEscapeInterpreter();
