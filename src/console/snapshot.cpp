// The screen snapshot and the cursor shapes, on the console's grid.
#include "console/snapshot.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <new>

#include "console/attachment.h"

// Keeps one copy of the screen's cells and cursor position. AllocateSnapshot must run before
// SaveScreen or RestoreScreen, since both copy straight through the block it takes; each save
// overwrites the one before.
ScreenSnapshot Snapshot;

void AllocateSnapshot() {
  if (Snapshot.savedCells) return;
  Snapshot.savedCells = new (std::nothrow) Cell[ScreenRows * ScreenColumns];
  if (!Snapshot.savedCells) {
    std::fputs(ScreenMemoryMissingReport().c_str(), stderr);
    std::exit(DosHeapOverflow);
  }
  // Default cells give a restore that comes before any save something definite to show.
  std::fill_n(Snapshot.savedCells, ScreenRows * ScreenColumns, Cell{});
}

void SaveScreen() {
  std::copy_n(&Screen.cells[0][0], ScreenRows * ScreenColumns, Snapshot.savedCells);
  Snapshot.savedColumn = CursorColumn();
  Snapshot.savedRow = CursorRow();
  AttachedConsole().screenSaved(Screen);
}

// Leaves the snapshot untouched, so one save can serve several restores.
void RestoreScreen() {
  std::copy_n(Snapshot.savedCells, ScreenRows * ScreenColumns, &Screen.cells[0][0]);
  MoveCursor(Snapshot.savedColumn, Snapshot.savedRow);
}

void CursorHidden() { SetCursorShape(CursorShape::Hidden); }
void CursorUnderline() { SetCursorShape(CursorShape::Underline); }
void CursorBlock() { SetCursorShape(CursorShape::Block); }
