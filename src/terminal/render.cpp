// The renderer: the grid against a shadow of what the terminal shows.
#include "terminal/render.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <type_traits>

#include "console/pc_colours.h"
#include "text/cp437.h"

namespace {

std::string moveTo(int row, int column) { return "\x1b[" + std::to_string(row) + ";" + std::to_string(column) + "H"; }

// A cell that shows nothing on a black background.
bool blank(const Cell& cell) { return (cell.ch == ' ' || cell.ch == 0 || cell.ch == 255) && (cell.attr & 0x70) == 0; }

// Cells of one row, from column `from` to `to` (1-based, inclusive), with
// colours for the normal screen; `attr` is the colour state before and after.
void appendCells(std::string& out, const Cell* row, int from, int to, int& attr) {
  for (int c = from; c <= to; ++c) {
    const Cell& cell = row[c - 1];
    if (cell.attr != attr) {
      out += SgrFor(cell.attr, true);
      attr = cell.attr;
    }
    out += Cp437ToUtf8(cell.ch);
  }
}

// The last column from `from` on that shows something, or from - 1. Rows
// of the grid's own blanks, the most common, are passed over at once.
int lastShown(const Cell* row, int from) {
  static const std::array<Cell, ScreenColumns> defaultBlanks{};
  if (from > ScreenColumns) return from - 1;
  const std::size_t rest = static_cast<std::size_t>(ScreenColumns - from + 1) * sizeof(Cell);
  if (std::memcmp(row + from - 1, defaultBlanks.data(), rest) == 0) return from - 1;
  for (int c = ScreenColumns; c >= from; --c)
    if (!blank(row[c - 1])) return c;
  return from - 1;
}

// Back to the default colours before a line end, so a scrolled-in line is
// not painted in them.
void appendLineEnd(std::string& out, int& attr) {
  if (attr != 0x07) {
    out += "\x1b[0m";
    attr = 0x07;
  }
  out += "\r\n";
}

}  // namespace

std::string SgrFor(std::uint8_t attr, bool greyIsDefault) {
  if (greyIsDefault && attr == 0x07) return "\x1b[0m";
  int fg = attr & 15;
  int bg = (attr >> 4) & 7;
  std::string sgr = "\x1b[0;";
  sgr += std::to_string(fg < PcBright ? 30 + PcAnsiColour[fg] : 90 + PcAnsiColour[fg - PcBright]);
  sgr += ';';  // apart: GCC 12 warns (-Wrestrict) on ";" + std::string
  sgr += std::to_string(40 + PcAnsiColour[bg]);
  if (attr & 0x80) sgr += ";5";
  return sgr + "m";
}

std::string CursorShapeSequence(CursorShape shape, bool linuxConsole) {
  // DOS cursors blink: DECSCUSR's blinking forms, underline 3 and block 1.
  switch (shape) {
    case CursorShape::Hidden:
      return "\x1b[?25l";
    case CursorShape::Underline:
      return linuxConsole ? "\x1b[?25h\x1b[?2c" : "\x1b[?25h\x1b[3 q";
    case CursorShape::Block:
      return linuxConsole ? "\x1b[?25h\x1b[?6c" : "\x1b[?25h\x1b[1 q";
  }
  return {};
}

namespace {

// The first grid row the terminal shows: the window of rows follows the
// cursor. A window that moved makes everything shown unknown.
int windowTop(const ConsoleGrid& grid, DrawnScreen& drawn, int shown) {
  int top = drawn.top;
  if (grid.row < top) top = grid.row;
  if (grid.row > top + shown - 1) top = grid.row - shown + 1;
  top = std::clamp(top, 1, ScreenRows - shown + 1);
  if (top != drawn.top) {
    drawn.top = top;
    drawn.valid = false;
  }
  return top;
}

// Nothing known of the terminal: it is cleared, to be drawn whole.
void clearWhenUnknown(std::string& out, DrawnScreen& drawn) {
  if (drawn.valid) return;
  out += "\x1b[0m\x1b[H\x1b[2J";
  drawn.attr = -1;
  drawn.row = 1;
  drawn.column = 1;
}

// One cell at the terminal's row r, column c, moving there and setting its
// colours where the terminal is not so already.
void drawCell(std::string& out, DrawnScreen& drawn, const Cell& cell, int r, int c, const TerminalView& view) {
  if (drawn.row != r || drawn.column != c) out += moveTo(r, c);
  if (drawn.attr != cell.attr) {
    out += SgrFor(cell.attr);
    drawn.attr = cell.attr;
  }
  out += Cp437ToUtf8(cell.ch);
  drawn.row = r;
  // In the last column the cursor stays put (or wraps, on a terminal that
  // ignored the no-wrap mode): better to move it explicitly next time.
  drawn.column = c < view.columns ? c + 1 : 0;
}

// Whether the first count cells of two rows are the same: a frame mostly
// changes a few rows, and the others are passed over at once.
bool sameCells(const Cell* a, const Cell* b, int count) {
  static_assert(std::has_unique_object_representations_v<Cell>, "cells compare as bytes");
  return std::memcmp(a, b, static_cast<std::size_t>(count) * sizeof(Cell)) == 0;
}

// The cells of the window that differ from what the terminal shows.
void drawChangedCells(std::string& out, const ConsoleGrid& grid, DrawnScreen& drawn, int top, int shown,
                      const TerminalView& view) {
  const int columns = std::min(ScreenColumns, view.columns);
  for (int r = 1; r <= shown; ++r) {
    const int gridRow = top + r - 2;  // 0-based
    if (drawn.valid && sameCells(grid.cells[gridRow], drawn.cells[gridRow], columns)) continue;
    for (int c = 1; c <= columns; ++c) {
      const Cell& cell = grid.cells[gridRow][c - 1];
      Cell& seen = drawn.cells[gridRow][c - 1];
      if (drawn.valid && seen == cell) continue;
      drawCell(out, drawn, cell, r, c, view);
      seen = cell;
    }
  }
  drawn.valid = true;
}

// The terminal's cursor where the grid's is, in the grid's shape.
void drawCursor(std::string& out, const ConsoleGrid& grid, DrawnScreen& drawn, int top, const TerminalView& view) {
  if (grid.shape != CursorShape::Hidden) {
    const int row = grid.row - top + 1;
    const int column = std::min(grid.column, view.columns);
    if (drawn.row != row || drawn.column != column) {
      out += moveTo(row, column);
      drawn.row = row;
      drawn.column = column;
    }
  }
  if (drawn.shape != static_cast<int>(grid.shape)) {
    out += CursorShapeSequence(grid.shape, view.linuxConsole);
    drawn.shape = static_cast<int>(grid.shape);
  }
}

}  // namespace

std::string RenderScreen(const ConsoleGrid& grid, DrawnScreen& drawn, const TerminalView& view) {
  const int shown = std::min(ScreenRows, view.rows);
  if (shown < 1 || view.columns < 1) return {};
  const int top = windowTop(grid, drawn, shown);
  std::string out;
  clearWhenUnknown(out, drawn);
  drawChangedCells(out, grid, drawn, top, shown, view);
  drawCursor(out, grid, drawn, top, view);
  return out;
}

std::string RenderInline(const ConsoleGrid& grid, InlineState& state) {
  std::string out;
  while (state.row < grid.row) {
    const Cell* row = grid.cells[state.row - 1];
    appendCells(out, row, state.column, lastShown(row, state.column), state.attr);
    appendLineEnd(out, state.attr);
    ++state.row;
    state.column = 1;
  }
  if (state.row == grid.row) {
    if (grid.column > state.column) {
      appendCells(out, grid.cells[state.row - 1], state.column, grid.column - 1, state.attr);
    } else if (grid.column < state.column) {
      out += "\r";
      if (grid.column > 1) out += "\x1b[" + std::to_string(grid.column - 1) + "C";
    }
    state.column = grid.column;
  }
  // A grid cursor above the stream (nothing before the screen is saved moves
  // it there) cannot be followed on the normal screen.
  return out;
}

std::string RenderRows(const ConsoleGrid& grid, int lastRow) {
  std::string out;
  int attr = 0x07;
  for (int r = 1; r <= std::min(lastRow, ScreenRows); ++r) {
    const Cell* row = grid.cells[r - 1];
    appendCells(out, row, 1, lastShown(row, 1), attr);
    appendLineEnd(out, attr);
  }
  return out;
}

int LastUsedRow(const ConsoleGrid& grid) {
  const int last = grid.column > 1 ? grid.row : grid.row - 1;
  for (int r = ScreenRows; r > last; --r)
    if (lastShown(grid.cells[r - 1], 1) > 0) return r;
  return last;
}
