// What the program needs to know of the system it runs on.
#pragma once

#include <string>

// Full path of the running program's file; empty when the system tells none.
std::string ProgramPath();
// The working directory, ending in the separator; empty when unknown.
std::string WorkingDirectory();
// The directory separator of this system: '/' or '\\'.
char PathSeparator();
// True where the file system ignores letter case in names (Windows).
bool FileNamesIgnoreCase();
