// Checks every fuzz target makes after each step: the cursor stays on the
// grid, and what the real terminal would be sent for the grid holds nothing
// but the renderer's own drawing sequences, on a terminal of the program's
// size and on smaller and larger ones.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/console.h"
#include "platform/render.h"
#include "terminal_bytes.h"

inline void Require(bool holds, const char* what) {
  if (holds) return;
  std::fprintf(stderr, "fuzz: %s (cursor %d,%d)\n", what, Screen.column, Screen.row);
  std::abort();
}

inline void RequireCursorOnGrid() {
  Require(Screen.column >= 1 && Screen.column <= ScreenColumns, "cursor column off the grid");
  Require(Screen.row >= 1 && Screen.row <= ScreenRows, "cursor row off the grid");
}

// The terminals the grid is drawn on: the program's own 80 x 25, one resized
// down to 40 x 10 and a large one. Each keeps its own shadow, so every call
// sends only what changed since the last, as the real attachment does.
struct FuzzTerminals {
  TerminalView views[3];
  DrawnScreen drawn[3];
  FuzzTerminals() {
    views[1].columns = 40;
    views[1].rows = 10;
    views[2].columns = 132;
    views[2].rows = 50;
    views[2].linuxConsole = true;
  }
};

inline void RequireOwnDrawing(const std::string& bytes) {
  const std::string foreign = ForeignTerminalBytes(bytes);
  if (!foreign.empty()) std::fprintf(stderr, "fuzz: terminal sent %s\n", foreign.c_str());
  Require(foreign.empty(), "the renderer emitted something other than its drawing");
}

// Draws the grid on every terminal, by difference, and checks the bytes.
inline void RequireCleanRender(FuzzTerminals& terminals) {
  for (int i = 0; i < 3; ++i) RequireOwnDrawing(RenderScreen(Screen, terminals.drawn[i], terminals.views[i]));
}

// The grid drawn from nothing, inline on the normal screen as before the
// screen is saved, and as the rows left on the normal screen at the end.
inline void RequireCleanFullRender() {
  DrawnScreen fresh;
  RequireOwnDrawing(RenderScreen(Screen, fresh, TerminalView{}));
  InlineState inlineOut;
  RequireOwnDrawing(RenderInline(Screen, inlineOut));
  RequireOwnDrawing(RenderRows(Screen, LastUsedRow(Screen)));
}
