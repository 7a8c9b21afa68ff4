// The exit codes of the program's own answers: the command line's and the
// commands' outcomes. A failed file operation ends with its DOS error number
// instead (text/dos_numbers.h), and the operator is told what it means.
#pragma once

#include <string>

#include "runtime/runtime.h"

// The command line's answers (arguments.h).
constexpr int ExitNormal = 0;  // done, or already so
constexpr int ExitUsage = 64;  // the arguments are of no form the program knows (EX_USAGE; 2 before)
// The commands' outcomes (commands.h).
constexpr int ExitAlreadyInstalled = 40;  // an entry of the module other than the install would write
constexpr int ExitNotInstalled = 41;
constexpr int ExitNoLord = 42;         // LORD's directory, or LORD.EXE in it, not found
constexpr int ExitNoRegistry = 43;     // no 3RDPARTY.DAT
constexpr int ExitRefusedLayout = 44;  // the module's directory no DOS name, or GLIX.EXE missing
constexpr int ExitNoPermission = 45;   // the running user may not write (or delete) what a step changes
constexpr int ExitConfigDoubted = 46;  // GLIXCFG.CFG others could have written, and no --lord given
constexpr int ExitEntryLost = 47;      // another program replaced 3RDPARTY.DAT during the append
constexpr int ExitUnstorableDir = 48;  // GLIXCFG.CFG cannot keep LORD's directory as the next run must open it
// ExitNoKeys (49), the menu started without a terminal and without keys, is
// the attachments' (text/dos_numbers.h).
// Every answer and command, however it ended otherwise.
constexpr int ExitOutputLost = 74;    // a write to standard output failed (EX_IOERR)
constexpr int ExitReaderGone = 141;   // standard output's reader went away, as a death by SIGPIPE shows
constexpr int ExitNotAnnounced = 50;  // registered, but a part of the announcement asked for was not posted

// The lines, under the "Runtime error N at PLACE." report, that say in an
// operator's words what failed there (reading, writing, creating, deleting,
// renaming; LORD's file or the module's own), the likely cause the program
// can see, and what to do (the report wraps them). The program's fatal
// errors say them (SetFatalErrorAdvice).
std::string DosErrorAdvice(const FatalErrorFacts& facts);
