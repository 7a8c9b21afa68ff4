// Path forms that only some systems have, on POSIX systems.
#include "platform/process.h"

// POSIX file systems keep no short names.
std::string ShortPathName(const std::string& path) { return path; }
