// The real-terminal attachment of the console: the POSIX terminal
// (terminal_posix.cpp) or the Windows console (terminal_windows.cpp),
// whichever the program is built for. The grid in console.cpp is the truth;
// this side shows the grid it is handed and turns the terminal's input into
// the console's key codes.
#pragma once

#include <cstdint>
#include <string>

#include "console/attachment.h"
#include "terminal/keys.h"

// The attachment the console starts with (terminal.cpp).
extern const ConsoleAttachment TerminalConsole;

// Each system's side of it.
void TerminalStart();
// Draws what changed in the grid since the terminal last showed it.
void TerminalFlush(const ConsoleGrid& grid);
// Waits up to timeoutMs (-1: for ever) for input and decodes it into the
// console's key queue; while the queue has no room, input waits unread.
// Returns false when input has ended for good.
bool TerminalPollInput(const ConsoleGrid& grid, int timeoutMs);
// Rings the terminal's bell with the next flush.
void TerminalBell();
// Called once by SaveScreen: the terminal's own screen as it is now is what
// the program gives back at the orderly end.
void TerminalScreenSaved(const ConsoleGrid& grid);
[[noreturn]] void TerminalEnd(const ConsoleGrid& grid, int code, EndKind kind, const std::string& farewell);

// Shared by both (terminal.cpp): decoded keys into the console's key queue,
// and the real monotonic clock.
void HandKeys(const DecodedKeys& keys);
std::int64_t RealMilliseconds();
