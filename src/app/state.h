// The installer's program-wide state.
#pragma once

#include <cstdint>

#include "output/short_text.h"

extern ShortText OwnDir;    // the module's directory, ending in the separator
extern ShortText GameDir;   // LORD's directory, a plain prefix of its file names
extern char MenuKey;        // the last key chosen at the menu or a prompt
extern std::int16_t MenuIndex;  // the menu's check mark, 1-based

// What a procedure of the menu tells the main loop.
enum class MenuOutcome { BackToMenu, LeaveProgram };
