// Paths as this system writes them: the separator, a path cut into its
// directory and name, letter case in names, and the short names some
// systems keep. Paths here are in the system's bytes.
#pragma once

#include <string>

// The directory separator of this system: '/' or '\\'.
char PathSeparator();
// A path cut after its last separator: the directory, ending in its
// separator ("" when the path has none), and the name. With '\\' as the
// separator both slashes separate, as on Windows.
struct PathParts {
  std::string dir;
  std::string name;
};
PathParts SplitPath(const std::string& path, char separator = PathSeparator());
// True where the file system ignores letter case in names (Windows).
bool FileNamesIgnoreCase();
// The short (8.3) form of an existing path where the file system keeps one
// (Windows); elsewhere, and when there is none, the path unchanged.
std::string ShortPathName(const std::string& path);
