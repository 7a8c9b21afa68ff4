// What the installer keeps for the whole run. The program owns one, made
// fresh at its start, and hands it to the procedures that work on it.
#pragma once

#include <cstdint>

#include <string>

#include "files/directory.h"
#include "text/short_text.h"

struct RunState {
  ShortText OwnDir;                // the module's directory as the screen shows it, ending in the separator
  Directory ModuleDir;             // the module's directory, opened at the start for the whole run
  std::string ProgramName;         // the program's own file name there, in the system's bytes
  std::string StartedDir;          // the module's directory as the program's path names it, links unresolved
  ShortText GameDir;               // LORD's directory as typed or remembered
  bool GameDirBelieved = true;     // GameDir came from no GLIXCFG.CFG, or from one to believe
  bool GameDirRemembered = false;  // GameDir is the text of a GLIXCFG.CFG believed
  Directory LordDir;               // LORD's directory, opened once a procedure has GameDir
  std::int16_t MenuIndex = 1;      // the menu's check mark, 1-based
  bool InsertMode = true;          // the directory field's insert (true) or overwrite mode
};

// The LORD directory a procedure proposes when GLIXCFG.CFG has none.
inline const ShortText DefaultGameDir = "C:\\LORD\\";

// What a procedure of the menu tells the main loop.
enum class MenuOutcome { BackToMenu, LeaveProgram };
