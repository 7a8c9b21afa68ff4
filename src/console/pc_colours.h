// The PC's colour numbers and ANSI's. The PC orders its three colour bits
// blue-green-red, ANSI red-green-blue: the same swap both ways, so one table
// turns either into the other.
#pragma once

#include <array>
#include <cstdint>

inline constexpr std::array<std::uint8_t, 8> PcAnsiColour = {0, 4, 2, 6, 1, 5, 3, 7};
// Bright colours are the dim ones with this added, on the PC as in SGR 90-97.
inline constexpr int PcBright = 8;
