// Saving and restoring the whole screen, and the three cursor shapes.
#pragma once

#include "console/console.h"

struct ScreenSnapshot {
  Cell* savedCells = nullptr;  // 25 x 80 cells, top row first, taken once at start
  int savedColumn = 1;
  int savedRow = 1;
};

extern ScreenSnapshot Snapshot;

// Takes the snapshot's block from the heap; ends the program with
// DosHeapOverflow, before anything is shown, when it cannot be had.
void AllocateSnapshot();

void SaveScreen();
void RestoreScreen();
void CursorHidden();
void CursorUnderline();
void CursorBlock();
