// Start-up, the main menu and the orderly end.
#pragma once

#include <cstdint>

#include "app/state.h"
#include "text/short_text.h"

// The whole program: start-up, the main loop, shutdown. Every end goes
// through EndProgram.
[[noreturn]] void RunProgram();

// Opens the module's directory, the running program's, into run (ModuleDir,
// OwnDir, ProgramName), once for the whole run.
void OpenModuleDirectory(RunState& run);

// The menu's rows: the options on rows 5 to 7, the module's directory on
// the last; the procedures write below it.
constexpr int MenuOptionsRow = 5;
constexpr int MenuLastRow = 9;
// Writes the main menu, its last line showing ownDir.
void DrawMenu(const ShortText& ownDir);

// Shows a check mark before a vertical list of options, the first one's mark
// at (column, row), and returns the key of the option chosen, or Esc.
// menuIndex is the mark's option, which the caller keeps from one choice to
// the next; start, when not 0, moves it there first.
char ChooseHotkey(const ShortText& keys, int column, int row, int start, std::int16_t& menuIndex);
