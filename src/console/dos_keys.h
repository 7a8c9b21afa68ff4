// The PC keyboard's key codes as NextKey gives them: a character code, or 0
// followed by a scan code for an extended key. The one list of them, for the
// key decoder, the Windows console, the editor, the menu and the tests.
#pragma once

#include <cstdint>

#include "text/ascii.h"

// Character codes of keys that act.
constexpr std::uint8_t KeyBackspace = 8;
constexpr std::uint8_t KeyTab = 9;
constexpr std::uint8_t KeyEnter = 13;
constexpr std::uint8_t KeyEscape = 27;

// Scan codes of extended keys.
constexpr std::uint8_t ScanShiftTab = 15;
constexpr std::uint8_t ScanF1 = 59;  // F1-F10: 59-68
constexpr std::uint8_t ScanF10 = 68;
constexpr std::uint8_t ScanHome = 71;
constexpr std::uint8_t ScanUp = 72;
constexpr std::uint8_t ScanPgUp = 73;
constexpr std::uint8_t ScanLeft = 75;
constexpr std::uint8_t ScanKeypad5 = 76;
constexpr std::uint8_t ScanRight = 77;
constexpr std::uint8_t ScanEnd = 79;
constexpr std::uint8_t ScanDown = 80;
constexpr std::uint8_t ScanPgDn = 81;
constexpr std::uint8_t ScanIns = 82;
constexpr std::uint8_t ScanDel = 83;
constexpr std::uint8_t ScanShiftF1 = 84;  // Shift-F1-F10: 84-93
constexpr std::uint8_t ScanCtrlF1 = 94;   // Ctrl-F1-F10: 94-103
constexpr std::uint8_t ScanAltF1 = 104;   // Alt-F1-F10: 104-113
constexpr std::uint8_t ScanCtrlLeft = 115;
constexpr std::uint8_t ScanCtrlRight = 116;
constexpr std::uint8_t ScanCtrlEnd = 117;
constexpr std::uint8_t ScanCtrlPgDn = 118;
constexpr std::uint8_t ScanCtrlHome = 119;
constexpr std::uint8_t ScanAlt1 = 120;  // Alt-1-9, 0, -, =: 120-131
constexpr std::uint8_t ScanCtrlPgUp = 132;
constexpr std::uint8_t ScanF11 = 133;
constexpr std::uint8_t ScanF12 = 134;
constexpr std::uint8_t ScanShiftF11 = 135;  // and 136 Shift-F12
constexpr std::uint8_t ScanCtrlF11 = 137;   // and 138
constexpr std::uint8_t ScanAltF11 = 139;    // and 140

// The codes of keys held with Shift, Ctrl or Alt, where the PC has one; 0
// where it has none.
struct ModifiedScans {
  std::uint8_t key, shift, ctrl, alt;
};
// clang-format off
constexpr ModifiedScans ModifiedKeys[] = {
    {ScanF1, 84, 94, 104}, {60, 85, 95, 105}, {61, 86, 96, 106}, {62, 87, 97, 107}, {63, 88, 98, 108},
    {64, 89, 99, 109}, {65, 90, 100, 110}, {66, 91, 101, 111}, {67, 92, 102, 112}, {ScanF10, 93, 103, 113},
    {ScanF11, 135, 137, 139}, {ScanF12, 136, 138, 140},
    {ScanLeft, 0, ScanCtrlLeft, 0}, {ScanRight, 0, ScanCtrlRight, 0}, {ScanEnd, 0, ScanCtrlEnd, 0},
    {ScanPgDn, 0, ScanCtrlPgDn, 0}, {ScanHome, 0, ScanCtrlHome, 0}, {ScanPgUp, 0, ScanCtrlPgUp, 0},
};
// clang-format on

// The code of an extended key held with modifiers. As in the PC's BIOS, Alt
// counts before Ctrl and Ctrl before Shift; a modifier whose code the PC
// lacks gives way to the next, and the plain key is what is left.
constexpr std::uint8_t ModifiedScan(std::uint8_t scan, bool shift, bool ctrl, bool alt) {
  for (const auto& row : ModifiedKeys) {
    if (row.key != scan) continue;
    if (alt && row.alt) return row.alt;
    if (ctrl && row.ctrl) return row.ctrl;
    if (shift && row.shift) return row.shift;
  }
  return scan;
}

// The scan code of Alt with a key of the PC keyboard's typing area, found
// by the character the key types (either case, US layout), 0 where DOS
// gives none: Alt-Q 16 ... Alt-M 50, Alt-1 120 ... Alt-= 131.
constexpr std::uint8_t AltScan(char ch) {
  ch = AsciiLower(ch);
  constexpr struct {
    const char* keys;
    std::uint8_t first;
  } rows[] = {{"qwertyuiop", 16}, {"asdfghjkl", 30}, {"zxcvbnm", 44}, {"1234567890-=", ScanAlt1}};
  for (const auto& row : rows)
    for (int i = 0; row.keys[i] != 0; ++i)
      if (row.keys[i] == ch) return static_cast<std::uint8_t>(row.first + i);
  return 0;
}
