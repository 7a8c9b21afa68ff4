// Checks the fuzz targets of the program's parts make on the grid: the
// cursor stays on it. What the terminal is sent for a grid is a pure
// function of its cells, which terminal_fuzz checks on grids of any cells;
// drawing every grid here would cost each input more than the part under
// test.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>

#include "console/console.h"

inline void Require(bool holds, const char* what) {
  if (holds) return;
  std::fprintf(stderr, "fuzz: %s (cursor %d,%d)\n", what, Screen.column, Screen.row);
  std::abort();
}

inline void RequireCursorOnGrid() {
  Require(Screen.column >= 1 && Screen.column <= ScreenColumns, "cursor column off the grid");
  Require(Screen.row >= 1 && Screen.row <= ScreenRows, "cursor row off the grid");
}
