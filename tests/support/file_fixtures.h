// Test support for the file layer: temporary directories, byte-exact file
// contents, and the means to make a directory read-only or a disk full.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "files/directory.h"

// A fresh directory under the system's temporary directory, removed (with
// whatever mounts the test made in it) when the test ends. path ends in "/".
struct TempDir {
  std::string path;
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  std::string operator/(const std::string& name) const { return path + name; }
  // The directory sub of it ("" for itself, else ending in "/") opened for
  // the file layer and shown as its path; closed when the TempDir goes.
  DirectoryView Open(const std::string& sub = "");

 private:
  std::vector<Directory> opened;
};

// The directory at path opened for the file layer and shown as path; the
// caller closes it. Throws when it cannot be opened.
Directory OpenDir(const std::string& path);

// Runs f in a fresh in-memory console with no file faults armed; returns
// its exit code (-1 when it returned) and leaves the report on the screen.
int RunFiles(const std::function<void()>& f);
// The fatal error's report as the screen shows it.
std::string Report(int number, const std::string& place);

void WriteBytes(const std::string& path, const std::string& bytes);
// The file's bytes; "<missing>" when there is no such file.
std::string ReadBytes(const std::string& path);
bool PathExists(const std::string& path);
// The directory's entries, sorted.
std::vector<std::string> Entries(const std::string& dir);

#ifdef _WIN32
// The handles the process holds open.
int OpenHandleCount();
#endif

// How a failure condition was brought about.
enum class Means { System, Seam };

// Makes dir read-only: by its permissions where they bind, else (as root) by
// a read-only bind mount in a private mount namespace. When neither works,
// Seam is returned and the caller injects the system's refusal instead.
Means MakeReadOnly(const std::string& dir);
// Mounts a small file system at dir (an empty directory) and fills it, so
// that the next write finds the disk full; root only. Files to keep on it are
// written first by setup. Seam when it cannot be done.
Means MakeFullDisk(const std::string& dir, const std::vector<std::pair<std::string, std::string>>& files);
