// The console's attachment: what shows the grid, supplies the keys and runs
// the clock. The program attaches the terminal (the POSIX terminal or the
// Windows console, whichever it was built for), or for the commands a console
// that shows nothing; the tests plug in a console in memory. The grid, the
// key queue and Ctrl-Break stay in console.cpp whatever is attached, and
// attaching one gives the runtime (runtime/hooks.h) its end and its clock.
#pragma once

#include <cstdint>
#include <string>

#include "console/console.h"
#include "runtime/runtime.h"

struct ConsoleAttachment {
  // Called by ConsoleStart, once the grid is blank.
  void (*start)();
  // Shows everything written into the grid so far. The grid handed to this
  // and to the calls below is the console's, the one thing an attachment
  // shows.
  void (*flush)(const ConsoleGrid& grid);
  // Waits up to timeoutMs (-1: for ever) for input and hands what came to
  // the key queue (PushKeyCode, SignalBreak), showing the grid anew when
  // the terminal needs it meanwhile. False when input has ended for good.
  bool (*waitForInput)(const ConsoleGrid& grid, int timeoutMs);
  // Each byte the console was given to write, in order, before it acts on it.
  void (*written)(std::uint8_t ch);
  // Rings the bell.
  void (*bell)();
  // The grid's screen was saved: what the attachment shows now is what the
  // orderly end gives back.
  void (*screenSaved)(const ConsoleGrid& grid);
  // Ends the program; does not return.
  void (*end)(const ConsoleGrid& grid, int code, EndKind kind, const std::string& farewell);
  // The clock: monotonic milliseconds, and a sleep during
  // which keys typed stay queued and Ctrl-Break is noticed.
  std::int64_t (*milliseconds)();
  void (*sleep)(const ConsoleGrid& grid, std::int64_t ms);
};

// The attachment ConsoleStart brings up, and the program's end and the
// clock run on from now on; the fatal error's report is written into the
// grid. The console has none of its own: nothing may use it, the clock
// included, before one is attached.
void AttachConsole(const ConsoleAttachment& attachment);
const ConsoleAttachment& AttachedConsole();

// From the attachment to the console. An extended key is pushed as 0 and
// then its scan code. SignalBreak only sets a flag, so a signal handler may
// call it.
void PushKeyCode(std::uint8_t code);
// The key queue holds this many codes. The PC's buffer held 15; this one
// holds plenty, and attachments read no input while it is full, so piped
// keys are read as they are used and endless input costs no memory.
constexpr int KeyQueueLimit = 4096;
// How many more codes the key queue takes; input is read only while there
// is room for what it can give.
int KeyQueueRoom();
void SignalBreak();
