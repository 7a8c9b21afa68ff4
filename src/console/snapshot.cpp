// The screen snapshot and the cursor shapes, on the console's grid.
#include "console/snapshot.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <new>

#include "console/attachment.h"

ScreenSnapshot Snapshot;

void AllocateSnapshot() {
  if (Snapshot.SavedCells) return;
  Snapshot.SavedCells = new (std::nothrow) Cell[ScreenRows * ScreenColumns];
  if (!Snapshot.SavedCells) {
    std::fputs(ScreenMemoryMissingReport().c_str(), stderr);
    std::exit(DosHeapOverflow);
  }
  std::fill_n(Snapshot.SavedCells, ScreenRows * ScreenColumns, Cell{});
}

void SaveScreen() {
  std::copy_n(&Screen.cells[0][0], ScreenRows * ScreenColumns, Snapshot.SavedCells);
  Snapshot.SavedColumn = CursorColumn();
  Snapshot.SavedRow = CursorRow();
  AttachedConsole().screenSaved(Screen);
}

void RestoreScreen() {
  std::copy_n(Snapshot.SavedCells, ScreenRows * ScreenColumns, &Screen.cells[0][0]);
  MoveCursor(Snapshot.SavedColumn, Snapshot.SavedRow);
}

void CursorHidden() { SetCursorShape(CursorShape::Hidden); }
void CursorUnderline() { SetCursorShape(CursorShape::Underline); }
void CursorBlock() { SetCursorShape(CursorShape::Block); }
