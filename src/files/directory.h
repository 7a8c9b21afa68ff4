// A directory the passes work in, opened once, and its owner. Every
// operation of the layer names a file of an open directory: the name is
// looked up in the directory the handle holds, however the directory's
// path is renamed or swapped for a link meanwhile. Names are the system's
// bytes of one step (LORD's names are ASCII); reports show path followed by
// the name. The way to a directory is walked and judged as walk.h says.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A directory borrowed from the Directory that holds it open: valid while
// that one lives, and never closed through the view.
struct DirectoryView {
  std::intptr_t handle = -1;
  std::string path;  // how reports name the directory, ending in the separator
};

// An open directory, closed when its owner goes: moved, never copied, so
// that one handle has one owner.
struct Directory {
  std::intptr_t handle = -1;
  std::string path;  // how reports name the directory, ending in the separator

  Directory() = default;
  Directory(Directory&& other) noexcept;
  Directory& operator=(Directory&& other) noexcept;
  Directory(const Directory&) = delete;
  Directory& operator=(const Directory&) = delete;
  ~Directory();
  operator DirectoryView() const { return {handle, path}; }
};

// Opens the directory at systemPath (the system's bytes, relative to the
// working directory; "" is the working directory), every step of the way
// judged (files/walk.h): a refused step stops the run with the fatal I/O
// error 5. shown is path's text for the reports. Returns 0 or the DOS error
// number.
int OpenDirectory(const std::string& systemPath, const std::string& shown, Directory& dir);
// The subdirectory name of dir, its letters matched as LORD's file names
// are, opened as OpenDirectory opens; 0 or the DOS error number.
int OpenSubdirectory(const DirectoryView& dir, const std::string& name, Directory& sub);
// OpenDirectory with a relative systemPath taken from the directory base.
int OpenDirectoryFrom(const DirectoryView& base, const std::string& systemPath, const std::string& shown,
                      Directory& dir);
// The directory holding the running program, opened as OpenDirectory does
// but with only the links of its last step judged (the steps before it are
// whoever started the program's choice); a failure is the fatal I/O error
// ("open of SHOWN").
Directory OpenDirectoryOrFail(const std::string& systemPath, const std::string& shown);
// Closes the directory before its owner goes.
void CloseDirectory(Directory& dir);
// The directory's full path in the system's bytes, every link resolved,
// ending in the separator: where the handle is, whatever its path says now.
// False when the system cannot tell.
bool DirectoryFullPath(const DirectoryView& dir, std::string& path);
// DirectoryFullPath where the path is needed: the system's failure to tell
// it is the fatal I/O error ("stat of PATH").
std::string DirectoryFullPathOrFail(const DirectoryView& dir);
// The name of dir's entry that name names, its letters matched as LORD's
// file names are; name itself when there is none (or more than one).
std::string OwnFileName(const DirectoryView& dir, const std::string& name);
// How reports name the file name (the system's bytes) of dir.
std::string FilePath(const DirectoryView& dir, const std::string& name);

// Whether way (steps from dir in the system's bytes, links followed as the
// system follows them) leads to the directory target holds; a failure other
// than a way to nowhere is the fatal I/O error, "open of PATH".
bool LeadsTo(const DirectoryView& dir, const std::string& way, const DirectoryView& target);
// The names of dir's entries that lead to target in that one step.
std::vector<std::string> NamesLeadingTo(const DirectoryView& dir, const DirectoryView& target);

// Whether the user running the program may change name in dir (a file
// that does not exist yet: make it there), and, when name is "", make and
// rename files in dir: what a pass needs before it starts, so that it never
// stops half done for want of a permission.
bool MayWrite(const DirectoryView& dir, const std::string& name);
