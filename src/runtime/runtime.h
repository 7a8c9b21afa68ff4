// The program's runtime: how it ends, the fatal I/O error and its note, and
// the end of the memory. How the end is made and where the report goes is
// what runs the program's (runtime/hooks.h).
#pragma once

#include <string>

// Ends the program with an exit code. How the screen is left:
// Restored    - the terminal goes back to what it showed before the start
//               (after RestoreScreen has put the snapshot into the grid);
// LeftShowing - the program's last screen stays readable on the terminal,
//               with anything written after it below.
// A farewell, when given, is printed on the terminal after that, outside the
// grid. How the end is made is the hook's own (the tests' console throws, so
// they can look at the grid and the files afterwards).
enum class EndKind { Restored, LeftShowing };
[[noreturn]] void EndProgram(int code, EndKind kind, const std::string& farewell = "");

// From now on, running out of memory anywhere is DOS's error 8: the fatal
// I/O error at "memory allocation", made with memory set aside for it.
void ReportOutOfMemory();

// A line the fatal I/O error's report adds under its own, from now until it
// is set again ("" for none): what a failure at this point leaves done.
void SetFatalErrorNote(const std::string& note);

// Why the system refused an operation, as far as the program can see it.
enum class FailureCause {
  Unknown,
  Permission,   // the system's access check refused the user
  ReadOnly,     // a file system mounted read-only
  InUse,        // held by another program, or a running program the system keeps
  CaseTwins,    // two names in the directory differ only in case
  OthersWay,    // a directory or link on the way is someone else's to change
  NoPlainFile,  // something other than a plain file at the name
};

// What the fatal I/O error knows: the DOS error number, the place
// ("OPERATION of PATH", perhaps with words in parentheses), who runs the
// program and the cause.
struct FatalErrorFacts {
  int number = 0;
  std::string place;
  std::string user;
  FailureCause cause = FailureCause::Unknown;
};

// What a fatal I/O error at this point still answers elsewhere, after its
// report and before the end, handed the report's first line ("Runtime error
// N at PLACE."); nullptr for nothing.
void SetFatalErrorAnswer(void (*answer)(const std::string& report));

// What a fatal error means to the operator, in the program's words (the
// report wraps them within 79 characters); the program sets it at its start (none until then:
// the report then goes without it).
void SetFatalErrorAdvice(std::string (*advice)(const FatalErrorFacts& facts));

// The fatal I/O error: reports "Runtime error N at PLACE.", then the advice
// for it and the note, each wrapped within 79 columns, and ends with exit
// code N, leaving the screen showing.
[[noreturn]] void FatalIoError(int number, const std::string& place, const std::string& user,
                               FailureCause cause = FailureCause::Unknown);
