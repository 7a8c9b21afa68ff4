// What the installer keeps for the whole run. The program owns one, made
// fresh at its start, and hands it to the procedures that work on it.
#pragma once

#include <cstdint>

#include <string>

#include "files/directory.h"
#include "text/short_text.h"

// How a directory text that climbs ("..", "../X") was opened from a
// directory held that a path names (the module's directory as the program
// was started through it, the working directory as the shell names it).
struct ClimbTaken {
  std::string named;          // that path, ending in the separator; empty when nothing climbed by a name
  std::string arrived;        // where the climb went: the full path of the directory reached
  std::string physical;       // the full path of the directory the same steps reach from the one held itself
  bool throughNamed = false;  // climbed up the named path's steps (else, as it no longer leads there, physically)
};

struct RunState {
  ShortText OwnDir;                // the module's directory as the screen shows it, ending in the separator
  Directory ModuleDir;             // the module's directory, opened at the start for the whole run
  std::string ProgramName;         // the program's own file name there, in the system's bytes
  std::string StartedDir;          // the module's directory as the program's path names it, links unresolved
  ShortText GameDir;               // LORD's directory as typed or remembered
  bool GameDirBelieved = true;     // GameDir came from no GLIXCFG.CFG, or from one to believe
  bool GameDirRemembered = false;  // GameDir is the text of a GLIXCFG.CFG believed
  Directory LordDir;               // LORD's directory, opened once a procedure has GameDir
  ClimbTaken LordClimb;            // how LordDir's text climbed, where it did
  std::int16_t MenuIndex = 1;      // the menu's check mark, 1-based
  bool InsertMode = true;          // the directory field's insert (true) or overwrite mode
};

// The LORD directory a procedure proposes when GLIXCFG.CFG has none.
inline const ShortText DefaultGameDir = "C:\\LORD\\";

// What a procedure of the menu tells the main loop.
enum class MenuOutcome { BackToMenu, LeaveProgram };
