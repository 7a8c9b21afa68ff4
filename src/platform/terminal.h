// The real-terminal attachment of the console (inside the platform layer
// only). The grid in console.cpp is the truth; this side shows it and turns
// the terminal's bytes into the console's key codes.
#pragma once

#include <cstdint>
#include <string>

#include "platform/console.h"

void TerminalStart();
// Draws what changed in the grid since the terminal last showed it.
void TerminalFlush();
// Waits up to timeoutMs (-1: for ever) for input and decodes it into the
// console's key queue; while the queue has no room, input waits unread.
// Returns false when input has ended for good.
bool TerminalPollInput(int timeoutMs);
// Rings the terminal's bell with the next flush.
void TerminalBell();
// Called once by SaveScreen: the terminal's own screen as it is now is what
// the program gives back at the orderly end.
void TerminalScreenSaved();
[[noreturn]] void TerminalEnd(int code, EndKind kind, const std::string& farewell);

// From the attachment to the console: a decoded key code (an extended key is
// pushed as 0 and then its scan code), and Ctrl-Break. SignalBreak only sets
// a flag, so a signal handler may call it.
void PushKeyCode(std::uint8_t code);
// How many more codes the key queue takes; input is read only while there
// is room for what it can give.
int KeyQueueRoom();
void SignalBreak();
