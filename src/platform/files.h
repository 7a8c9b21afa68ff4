// LORD's files and the installer's own: probes, text files, replacing and
// deleting, with every failure ending in the fatal I/O error.
#pragma once

#include <string>

// True when the file can be opened for reading; leaves nothing open.
bool FileExists(const std::string& path);
// Deletes the file when FileExists finds it.
void DeleteIfExists(const std::string& path);
