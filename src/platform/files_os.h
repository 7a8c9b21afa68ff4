// The system's file calls, as the file layer (files.cpp) uses them; one
// implementation per system (files_posix.cpp, files_windows.cpp). Each call
// returns 0 or the DOS error number of its failure, and first asks
// CheckFileFault (files.h) under its kind.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

using OsFile = std::intptr_t;
constexpr OsFile NoOsFile = -1;

enum class OsEntry { Missing, Regular, Directory, Other };

// What a path names, not following a symbolic link at its last part.
int OsEntryKind(const std::string& path, OsEntry& kind);
// The names in a directory ("" is the working directory), without . and ..
int OsListDirectory(const std::string& dir, std::vector<std::string>& names);

// An existing file, for reading only; other processes may read, write and
// delete it meanwhile. Anything but a regular file (a directory, a device, a
// FIFO, a socket) is refused (5), and so is a symbolic link that belongs
// neither to the user running the program, nor to root, nor to the owner of
// its target (5).
int OsOpenRead(const std::string& path, OsFile& file);
// An existing file, for reading and writing, under the same rules; others
// may still rename or delete it.
int OsOpenUpdate(const std::string& path, OsFile& file);
// Where path leads when its last part is a symbolic link (the link's final
// target, as an absolute path); path itself otherwise.
int OsLinkTarget(const std::string& path, std::string& target);
// Takes the advisory exclusive lock of the whole file without waiting; busy
// when another handle holds it. Closing the handle releases it.
int OsTryLock(OsFile file, bool& busy);
// Whether path (followed as the opens follow it) still names the file of
// the handle.
int OsSameFile(OsFile file, const std::string& path, bool& same);
// A new file for writing. Fails when anything at all has the name, a
// symbolic link included, which is never followed.
int OsCreateNew(const std::string& path, OsFile& file);

int OsRead(OsFile file, std::uint64_t offset, char* buffer, std::size_t size, std::size_t& got);
// May store fewer bytes than asked; done tells how many.
int OsWrite(OsFile file, std::uint64_t offset, const char* data, std::size_t size, std::size_t& done);
// Writes at the file's end as it is at the moment of the write, however it
// grew since it was opened; may store fewer bytes than asked.
int OsAppend(OsFile file, const char* data, std::size_t size, std::size_t& done);
int OsSize(OsFile file, std::uint64_t& size);
int OsTruncate(OsFile file, std::uint64_t size);
// The file's data on the disk.
int OsSync(OsFile file);
int OsClose(OsFile file);
// Gives file the permission bits (0777 at most: never set-id or sticky) of
// the open file model, its group where allowed and, for root, its owner.
int OsCopyAccess(OsFile model, OsFile file);

int OsDelete(const std::string& path);
// Replaces to in one step when it exists.
int OsRename(const std::string& from, const std::string& to);
// Whether a rename may replace a file that is held open (not on Windows,
// where a handle of the old file, whatever its sharing, makes it fail).
bool OsRenameReplacesOpenFiles();
// The directory's entries on the disk ("" is the working directory).
int OsSyncDirectory(const std::string& dir);

// The DOS number of a C library error number (errno): 2 file not found,
// 3 path not found, 4 too many open files, 5 access denied, 6 invalid
// handle, 8 out of memory, 17 not the same device, 29 write fault, 30 read
// fault, 31 general failure, 80 file exists, 87 invalid parameter, 101 disk
// full. A missing entry is 3 when its directory is missing too.
int DosErrorOfErrno(int error, bool directoryMissing, bool writing);
