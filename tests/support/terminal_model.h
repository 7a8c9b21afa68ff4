// A small model of an xterm-compatible terminal, enough to replay what the
// renderer sends: cursor positioning, SGR colours, erasing the screen, glyphs
// as UTF-8, with line wrap off (as the program sets it). Tests and the fuzz
// target compare what the model then shows against the grid.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "console/console.h"
#include "text/cp437.h"

struct TerminalModel {
  int rows = ScreenRows;
  int columns = ScreenColumns;
  std::vector<Cell> cells = std::vector<Cell>(ScreenRows * ScreenColumns);
  int row = 1;
  int column = 1;
  std::uint8_t attr = 0x07;  // the default colours count as light grey on black
  bool cursorVisible = true;
  std::string error;  // the first thing the model did not understand

  Cell& at(int r, int c) { return cells[(r - 1) * columns + (c - 1)]; }
};

inline void ResizeModel(TerminalModel& t, int rows, int columns) {
  t.rows = rows;
  t.columns = columns;
  t.cells.assign(rows * columns, Cell{});
  t.row = t.column = 1;
}

inline std::uint8_t ModelByteOf(char32_t glyph) {
  // The lowest byte of each glyph (the fuzz target feeds the model a glyph
  // at every cell drawn, so it is looked up, not searched for).
  static const std::unordered_map<char32_t, std::uint8_t> bytes = [] {
    std::unordered_map<char32_t, std::uint8_t> table;
    for (int b = 255; b >= 1; --b) table[Cp437ToUnicode(static_cast<std::uint8_t>(b))] = static_cast<std::uint8_t>(b);
    return table;
  }();
  if (glyph == U' ') return ' ';
  const auto found = bytes.find(glyph);
  return found == bytes.end() ? '?' : found->second;
}

inline void ModelSgr(TerminalModel& t, const std::vector<int>& params) {
  static constexpr int pc[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  for (int p : params) {
    if (p == 0)
      t.attr = 0x07;
    else if (p >= 30 && p <= 37)
      t.attr = static_cast<std::uint8_t>((t.attr & 0xF0) | pc[p - 30]);
    else if (p >= 90 && p <= 97)
      t.attr = static_cast<std::uint8_t>((t.attr & 0xF0) | (pc[p - 90] + 8));
    else if (p >= 40 && p <= 47)
      t.attr = static_cast<std::uint8_t>((t.attr & 0x8F) | (pc[p - 40] << 4));
    else if (p == 5)
      t.attr |= 0x80;
    else if (t.error.empty())
      t.error = "SGR " + std::to_string(p);
  }
}

inline void FeedModel(TerminalModel& t, const std::string& bytes) {
  std::size_t i = 0;
  auto byte = [&](std::size_t k) { return static_cast<unsigned char>(bytes[k]); };
  while (i < bytes.size()) {
    unsigned char b = byte(i);
    if (b == 0x1b) {
      std::size_t j = i + 2;
      std::string params;
      while (j < bytes.size() && byte(j) >= 0x20 && byte(j) <= 0x3F) params.push_back(bytes[j++]);
      if (i + 1 >= bytes.size() || bytes[i + 1] != '[' || j >= bytes.size()) {
        if (t.error.empty()) t.error = "broken escape";
        return;
      }
      char final = bytes[j];
      i = j + 1;
      std::vector<int> numbers;
      if (!params.empty() && params[0] != '?') {
        int n = 0;
        bool any = false;
        for (char ch : params) {
          if (ch == ';') {
            numbers.push_back(any ? n : 0);
            n = 0;
            any = false;
          } else if (ch >= '0' && ch <= '9') {
            n = n * 10 + (ch - '0');
            any = true;
          }
        }
        numbers.push_back(any ? n : 0);
      }
      if (final == 'H') {
        int r = numbers.size() > 0 && numbers[0] > 0 ? numbers[0] : 1;
        int c = numbers.size() > 1 && numbers[1] > 0 ? numbers[1] : 1;
        t.row = std::min(r, t.rows);
        t.column = std::min(c, t.columns);
      } else if (final == 'J' && params == "2") {
        t.cells.assign(t.cells.size(), Cell{' ', t.attr});
      } else if (final == 'm') {
        ModelSgr(t, numbers.empty() ? std::vector<int>{0} : numbers);
      } else if (params == "?25" && (final == 'l' || final == 'h')) {
        t.cursorVisible = final == 'h';
      } else if (final == 'q' || final == 'r' || final == 'c' || params == "?1049" || params == "?7") {
        // cursor shape, scroll region, screens, wrap: nothing the cells show
      } else if (t.error.empty()) {
        t.error = "sequence " + params + final;
      }
      continue;
    }
    // One UTF-8 character.
    std::size_t length = b < 0x80 ? 1 : b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : 2;
    char32_t cp = length == 1 ? b : b & (0x7F >> length);
    for (std::size_t k = 1; k < length && i + k < bytes.size(); ++k) cp = (cp << 6) | (byte(i + k) & 0x3F);
    i += length;
    if (cp < 0x20 || cp == 0x7F) {
      if (t.error.empty()) t.error = "control byte " + std::to_string(cp);
      continue;
    }
    t.at(t.row, t.column) = Cell{ModelByteOf(cp), t.attr};
    if (t.column < t.columns) ++t.column;  // line wrap is off: the last column is overwritten
  }
}
