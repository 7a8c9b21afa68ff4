// Appending lines to an existing file, in a pass of its own.
#pragma once

#include <string>
#include <string_view>

#include "files/directory.h"
#include "files/pass.h"

// A file opened for appending lines. The lines are gathered and written by
// CloseAppend.
struct AppendFile {
  LockedText file;
  std::string pending;
};

// Opens an existing file for reading and appending, in a pass as
// LockTextFile's; file holds its text. The pass ends with CloseAppend, or
// with EndPass(file) when nothing is to be appended.
AppendFile OpenForAppend(const DirectoryView& dir, const std::string& name);
void AppendLine(AppendFile& file, std::string_view line);
// Cuts the file at its first 26, if any, and then writes the lines at the
// file's end as it is at that moment (so that what others appended
// meanwhile stays), after a CR LF when the text kept does not end in a line
// end. At every moment the text before the first 26 is the old or the new
// one. The file is flushed to disk and closed, ending the pass. A failure
// puts the file back as it was before it is reported (of what followed the
// Ctrl-Z, its first 64 KiB). Returns whether the
// file's name still leads to the file written: false when another program
// put a new file at the name meanwhile, which then lacks the lines.
bool CloseAppend(AppendFile& file);
