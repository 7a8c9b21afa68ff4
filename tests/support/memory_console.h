// Test support: the in-memory console with its virtual clock,
// reset for every test.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/console.h"
#include "platform/dos_keys.h"

// Resets the console and the escape interpreter; a test makes its own
// RunState for the installer's state.
// Keys are queued as NextKey gives them: "\0H" is Up.
void StartMemoryConsole(const std::string& keys = "");

// Runs f and returns the exit code it ended the program with, or -1 when it
// returned normally.
int ExitCodeOf(const std::function<void()>& f);

// The screen as 25 lines of text, trailing spaces cut, for messages.
std::string ScreenDump();

// Extended key codes as NextKey gives them.
inline std::string Extended(std::uint8_t scan) { return std::string("\0", 1) + static_cast<char>(scan); }
const std::string KeyUp = Extended(ScanUp), KeyDown = Extended(ScanDown), KeyLeft = Extended(ScanLeft),
                  KeyRight = Extended(ScanRight), KeyHome = Extended(ScanHome), KeyEnd = Extended(ScanEnd),
                  KeyPgUp = Extended(ScanPgUp), KeyPgDn = Extended(ScanPgDn), KeyIns = Extended(ScanIns),
                  KeyDel = Extended(ScanDel), KeyF1 = Extended(ScanF1);
