// What the program needs to know of the system it runs on.
#pragma once

#include <string>

// Paths here are in the system's bytes.
//
// The path the program was started by: argument 0 when it names a path that
// leads to the very file running (when relative, taken from the working
// directory as WorkingDirectoryAsNamed names it where that leads there too,
// else left relative to the working directory), a symbolic link at its end
// not resolved, so that a program linked into the module's directory
// belongs there; the running file's own path otherwise (a forged argument 0
// counts for nothing). Empty when the system tells none.
std::string ProgramPath();
// The working directory as the shell that started the program names it
// (PWD: LORD/QG where QG is a link), ending in the separator, when that is
// an absolute path of the very directory the program works in; empty
// otherwise, and on Windows, whose working directory keeps the path it was
// entered by.
std::string WorkingDirectoryAsNamed();
// Full path of the running program's file itself, every link resolved.
std::string ProgramImagePath();
// The name of the user the program runs as (its number where the user
// database has none), from the system, never the environment.
std::string RunningUserName();
#ifndef _WIN32
// The name of the user with that number, as RunningUserName names it.
std::string UserNameOf(unsigned id);
#endif
// That user's home directory from the user database, ending in the
// separator; empty where there is none (and on Windows).
std::string HomeDirectory();
