// What the installer keeps for the whole run. The program owns one, made
// fresh at its start, and hands it to the procedures that work on it.
#pragma once

#include <cstdint>

#include "output/short_text.h"

struct RunState {
  ShortText OwnDir;            // the module's directory, ending in the separator
  ShortText GameDir;           // LORD's directory, a plain prefix of its file names
  std::int16_t MenuIndex = 1;  // the menu's check mark, 1-based
  bool InsertMode = true;      // the directory field's insert (true) or overwrite mode
};

// The LORD directory a procedure proposes when GLIXCFG.CFG has none.
inline const ShortText DefaultGameDir = "C:\\LORD\\";

// What a procedure of the menu tells the main loop.
enum class MenuOutcome { BackToMenu, LeaveProgram };
