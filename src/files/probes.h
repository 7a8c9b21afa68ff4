// Looks at whether a file is there, and deletes one that is, without a
// pass.
#pragma once

#include <string>

#include "files/directory.h"

// True when the file is there; nothing is opened or left pending. A
// directory is not a file. Something at the name that is refused as a file
// (a device, a FIFO, a socket, a link not to be followed) counts as present,
// so that the next operation on it reports error 5. Only a missing file or
// directory is the answer false; any other failure (too many open files, an
// I/O error, a name too long) is the fatal I/O error, "open of PATH".
bool FileExists(const DirectoryView& dir, const std::string& name);
// Deletes the file when FileExists finds it. A failed deletion is the fatal
// I/O error at once.
void DeleteIfExists(const DirectoryView& dir, const std::string& name);
