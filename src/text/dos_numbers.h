// DOS's numbers as the program has them: the error numbers it reports and
// ends with and what each means to the operator, its other exit codes, and
// the words of its runtime errors.
#pragma once

#include <string>

constexpr int DosFileNotFound = 2;
constexpr int DosPathNotFound = 3;
constexpr int DosTooManyOpenFiles = 4;
constexpr int DosAccessDenied = 5;
constexpr int DosInvalidHandle = 6;
constexpr int DosOutOfMemory = 8;
constexpr int DosNotSameDevice = 17;
constexpr int DosWriteFault = 29;
constexpr int DosReadFault = 30;
constexpr int DosGeneralFailure = 31;
constexpr int DosLockViolation = 33;
constexpr int DosFileExists = 80;
constexpr int DosInvalidParameter = 87;
constexpr int DosDiskFull = 101;  // also a write that stored fewer bytes than asked
constexpr int DosHeapOverflow = 203;  // the heap overflowed: the screen snapshot could not be had

// The exit codes of the program's other ends. A failed file operation ends
// with its DOS error number, the screen snapshot that could not be had with
// DosHeapOverflow.
constexpr int ExitNormal = 0;
constexpr int ExitUnwritten = 1;     // --help or --version could not write its text
constexpr int ExitUsage = 2;         // the arguments are of no form the program knows
constexpr int ExitInputEnded = 254;  // standard input ended while a key was awaited
constexpr int ExitBreak = 255;       // Ctrl-Break (Ctrl-C)
// The commands' outcomes (commands.h).
constexpr int ExitAlreadyInstalled = 40;
constexpr int ExitNotInstalled = 41;
constexpr int ExitNoLord = 42;          // LORD.EXE not found
constexpr int ExitNoRegistry = 43;      // no 3RDPARTY.DAT
constexpr int ExitRefusedLayout = 44;   // the module's directory no DOS name, or GLIX.EXE missing
constexpr int ExitNoPermission = 45;    // the running user may not write what a step changes
constexpr int ExitConfigDoubted = 46;   // GLIXCFG.CFG others could have written, and no --lord given
constexpr int ExitEntryLost = 47;       // another program replaced 3RDPARTY.DAT during the append
constexpr int ExitUnstorableDir = 48;   // GLIXCFG.CFG cannot keep LORD's directory as the next run must open it

// The report of runtime error N, "Runtime error N at PLACE.", without a
// line end.
std::string RuntimeErrorReport(int number, const std::string& place);
// What the program writes on standard error, outside any screen, when it
// cannot show one: the terminal gone (DosDiskFull) or the memory for the
// screen snapshot missing (DosHeapOverflow). Each ends in a line end.
std::string TerminalOutputFailedReport();
std::string ScreenMemoryMissingReport();

// One line, under the "Runtime error N at PLACE." report, that says in an
// operator's words what N means there and what to do; user is who runs the
// program.
std::string DosErrorAdvice(int number, const std::string& user);
