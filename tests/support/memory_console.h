// Test support: the in-memory console with its virtual clock,
// reset for every test.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/dos_keys.h"
#include "runtime/clock.h"
#include "runtime/runtime.h"

// The console attached in memory: keys come from a queue the test fills, the
// grid is read back directly, waits advance a virtual clock at once and take
// no real time, and the program's end throws ProgramEnd.
struct ProgramEnd {
  int code;
  EndKind kind;
  std::string farewell;
};

// Attaches the in-memory console and starts it, resets the escape
// interpreter (a test makes its own RunState for the installer's state), and
// queues keys as NextKey gives them: "\0H" is Up.
void StartMemoryConsole(const std::string& keys = "");
// Attaches the in-memory console without starting it (the program's own
// ConsoleStart will): empties its key queue and its log, and clears what
// an earlier run left armed (the fatal error's note, the memory's report).
void ResetMemoryConsole();

// Keys as NextKey gives them: each byte is one code, so an extended key is
// "\0" followed by its scan code. A ConsoleStart keeps keys queued before it.
void QueueKeys(const std::string& codes);
int QueuedKeyCount();
// Everything ConsoleWrite has been given since the start (bytes written and
// acted on), for tests that check what reached the console in order.
std::string& MemoryConsoleLog();
// The rows that had a character written into their last column since the
// start, each as it stood just before (trailing spaces kept): text that ran
// to the screen's edge.
const std::vector<std::string>& RowsWrittenToTheEdge();
// Text of one row (1-based), trailing spaces kept.
std::string RowText(int row);
// Attribute of one cell (1-based column and row).
std::uint8_t CellAttr(int column, int row);

// The virtual clock: the monotonic milliseconds slept so far.
std::int64_t VirtualMilliseconds();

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
