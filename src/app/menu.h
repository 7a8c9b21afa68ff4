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
// The directory part of a program path, ending in the separator; the working
// directory when the path has none.
ShortText DirectoryOfProgram(const std::string& programPath, char separator, const std::string& workingDir);

// The menu's rows: the options on rows 5 to 7, the module's directory on
// the last; the procedures write below it.
constexpr int MenuOptionsRow = 5;
constexpr int MenuLastRow = 9;
// Writes the main menu, its last line showing ownDir.
void DrawMenu(const ShortText& ownDir);

// What a key does at the check-mark selector: move the mark, end the choice
// with a result (an option's key, or Esc), or nothing.
enum class HotkeyStep { Ignore, MarkUp, MarkDown, Choose };
struct HotkeyAction {
  HotkeyStep step = HotkeyStep::Ignore;
  char result = 0;
};
// The action of a key read at the selector over keys (one upper-case key per
// option) with the mark on option menuIndex (1-based); for an extended key
// (key 0) scan is its scan code.
HotkeyAction HotkeyActionOf(const ShortText& keys, int menuIndex, int key, int scan);

// Shows a check mark before a vertical list of options, the first one's mark
// at (column, row), and returns the key of the option chosen, or Esc.
// menuIndex is the mark's option, which the caller keeps from one choice to
// the next; start, when not 0, moves it there first.
char ChooseHotkey(const ShortText& keys, int column, int row, int start, std::int16_t& menuIndex);
