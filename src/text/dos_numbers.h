// DOS's numbers as the program has them: the error numbers it reports and
// ends with, the exit codes of its ends below the commands, and the words of
// its runtime errors.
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
constexpr int DosSharingViolation = 32;  // Windows: another program has the file open
constexpr int DosLockViolation = 33;
constexpr int DosFileExists = 80;
constexpr int DosInvalidParameter = 87;
constexpr int DosDiskFull = 101;      // also a write that stored fewer bytes than asked
constexpr int DosHeapOverflow = 203;  // the heap overflowed: the screen snapshot could not be had

// The exit codes of the program's ends below its commands. A failed file
// operation ends with its DOS error number, the screen snapshot that could
// not be had with DosHeapOverflow; the command line's answers and the
// commands' outcomes have codes of their own, in the program's app.
constexpr int ExitNoKeys = 49;       // the menu started with standard input no terminal and empty
constexpr int ExitInputEnded = 254;  // standard input ended while a key was awaited
constexpr int ExitBreak = 255;       // Ctrl-Break (Ctrl-C)

// The report of runtime error N, "Runtime error N at PLACE.", without a
// line end.
std::string RuntimeErrorReport(int number, const std::string& place);
// What the program writes on standard error, outside any screen, when it
// cannot show one: the terminal gone (DosDiskFull) or the memory for the
// screen snapshot missing (DosHeapOverflow). Each ends in a line end.
std::string TerminalOutputFailedReport();
std::string ScreenMemoryMissingReport();
// What the program writes on standard error when the menu has neither a
// terminal nor keys (ExitNoKeys): the commands that serve instead. Ends in a
// line end.
std::string NoKeysReport();
