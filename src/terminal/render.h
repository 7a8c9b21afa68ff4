// The renderer: turns the console's grid into the bytes an xterm-compatible
// terminal needs to show it. Pure functions of the grid and of what the
// terminal is known to show, so they are tested without a terminal.
//
// Every cell goes out as the UTF-8 glyph of its code page 437 byte; the only
// control bytes in the output are the renderer's own sequences.
#pragma once

#include <cstdint>
#include <string>

#include "console/console.h"

struct TerminalView {
  int rows = ScreenRows;
  int columns = ScreenColumns;
  // The Linux console knows no DECSCUSR; it sets cursor shapes its own way.
  bool linuxConsole = false;
};

// What the terminal shows of the grid, so that only changes are sent.
struct DrawnScreen {
  bool valid = false;  // false: nothing known, the next render draws it all
  Cell cells[ScreenRows][ScreenColumns];
  int top = 1;     // grid row shown on the terminal's first row
  int column = 0;  // the terminal's cursor, 1-based; 0 when not known
  int row = 0;
  int attr = -1;   // the attribute the terminal's colours are set to; -1 unknown
  int shape = -1;  // the CursorShape shown; -1 unknown
};

// The changes since `drawn`, as one byte string; updates `drawn`. The grid
// sits at the terminal's top left. On a terminal of fewer than 25 rows a
// window of rows that follows the cursor is shown; on one of fewer than 80
// columns the right part is cut off.
std::string RenderScreen(const ConsoleGrid& grid, DrawnScreen& drawn, const TerminalView& view);

// The colours of an attribute as SGR, built up from nothing. With
// greyIsDefault, light grey on black is the terminal's own default colours
// (for text on the terminal's normal screen).
std::string SgrFor(std::uint8_t attr, bool greyIsDefault = false);
std::string CursorShapeSequence(CursorShape shape, bool linuxConsole);

// Output written before the grid has a screen of its own: a stream at the
// terminal's cursor on its normal screen, following the grid's cursor
// forwards (text, and line ends as CR LF).
struct InlineState {
  int column = 1;
  int row = 1;
  int attr = 0x07;  // the terminal is in its default colours
};
std::string RenderInline(const ConsoleGrid& grid, InlineState& state);

// The grid's rows 1 to lastRow as lines for the normal screen, in their
// colours, each ending in the terminal's default colours and CR LF; blanks
// at the end of a row are left out.
std::string RenderRows(const ConsoleGrid& grid, int lastRow);
// The last row worth keeping: the last one with something on it, or the
// cursor's row when the cursor stands past column 1.
int LastUsedRow(const ConsoleGrid& grid);
