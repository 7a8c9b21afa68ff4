// Paths on POSIX systems.
#include "system/paths.h"

char PathSeparator() { return '/'; }
bool FileNamesIgnoreCase() { return false; }

// POSIX file systems keep no short names.
std::string ShortPathName(const std::string& path) { return path; }
