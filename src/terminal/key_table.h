// The key decoder's table of the sequences it knows, shown to its tests
// (glix_terminal_internals), which try every row.
#pragma once

#include <cstdint>
#include <span>

// A known sequence, without its leading Esc, and the key it gives: the
// character ch, or when ch is 0 the extended key scan.
struct KeySequence {
  const char* bytes;
  std::uint8_t scan;
  std::uint8_t ch = 0;
};
std::span<const KeySequence> KeySequences();
