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
// The relative path (steps separated by '/') taken from the absolute
// directory dir, its steps read as written, no link resolved: "." steps and
// doubled separators dropped, each ".." taking back the step before it (at
// the root, none). A path ending in a separator, or in "." or "..", ends in
// one.
std::string PathFromNamedDirectory(const std::string& dir, const std::string& path);
// True where the file system ignores letter case in names (Windows).
bool FileNamesIgnoreCase();
// The short (8.3) form of an existing path where the file system keeps one
// (Windows); elsewhere, and when there is none, the path unchanged.
std::string ShortPathName(const std::string& path);
