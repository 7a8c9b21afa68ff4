// Directory texts as the operator types them, and the registry entry's
// command line as LORD, in its own DOS world, will run it.
#pragma once

#include <string>

#include "output/short_text.h"

// The directory the operator typed, as the program uses it: upper-cased where
// file names ignore case (as DOS did), kept as typed elsewhere, and given a
// final separator when it has none ("/" counts as one where the separator is
// "\"). The empty text stays empty: it means the working directory.
ShortText TypedDirectory(const ShortText& typed, bool namesIgnoreCase, char separator);

// The command line of the module's registry entry. moduleDir and lordDir are
// canonical directories; shortModuleDir is moduleDir's short (8.3) form.
// LORD runs the line from its own directory, so a module at or below it is
// named relative to it ("GLIX.EXE *", "QG\GLIX.EXE *"). Elsewhere, with "\"
// as the separator (Windows), the line is the short absolute path; with "/"
// (POSIX), where no host path means anything to LORD, the relative path with
// "..\" steps. The line always uses DOS backslashes.
ShortText CommandLineFor(const std::string& moduleDir, const std::string& lordDir, const std::string& shortModuleDir,
                         char separator, bool namesIgnoreCase);
