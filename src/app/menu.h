// Start-up, the main menu and the orderly end.
#pragma once

#include "output/short_text.h"

// The whole program: start-up, the main loop, shutdown. Every end goes
// through EndProgram.
[[noreturn]] void RunProgram();

// The directory of the running program, ending in the separator.
ShortText OwnDirectory();
// The directory part of a program path, ending in the separator; the working
// directory when the path has none.
ShortText DirectoryOfProgram(const std::string& programPath, char separator, const std::string& workingDir);
// Writes the main menu, its last line showing OwnDir.
void DrawMenu();
char ChooseHotkey(const ShortText& keys, int column, int row, int start);
