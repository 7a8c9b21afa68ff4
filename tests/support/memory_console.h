// Test support: the in-memory console with its virtual clock, and a fresh
// program state for every test.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/console.h"

// Resets the console, the program-wide state and the escape interpreter.
// Keys are queued as NextKey gives them: "\0H" is Up.
void StartMemoryConsole(const std::string& keys = "");

// Runs f and returns the exit code it ended the program with, or -1 when it
// returned normally.
int ExitCodeOf(const std::function<void()>& f);

// The screen as 25 lines of text, trailing spaces cut, for messages.
std::string ScreenDump();

// Extended key codes as NextKey gives them.
inline std::string Extended(char scan) { return std::string("\0", 1) + scan; }
const std::string KeyUp = Extended(72), KeyDown = Extended(80), KeyLeft = Extended(75), KeyRight = Extended(77),
                  KeyHome = Extended(71), KeyEnd = Extended(79), KeyPgUp = Extended(73), KeyPgDn = Extended(81),
                  KeyIns = Extended(82), KeyDel = Extended(83), KeyF1 = Extended(59);
