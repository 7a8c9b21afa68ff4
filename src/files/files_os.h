// The system's file calls, as the file layer (files.cpp) uses them; one
// implementation per system (files_posix.cpp, files_windows.cpp). Each call
// returns 0 or the DOS error number of its failure, and first asks
// CheckFileFault (faults.h) under its kind.
//
// Every name is one step, in the system's own bytes, looked up in an open
// Directory (directory.h): no call looks a directory up by its path again, so a
// directory renamed or swapped for a link after it was opened changes
// nothing of where a call lands.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "files/directory.h"
#include "runtime/runtime.h"

using OsFile = std::intptr_t;
constexpr OsFile NoOsFile = -1;

enum class OsEntry { Missing, Regular, Directory, Other };

// Opens the directory at path (the system's bytes; a relative path from the
// open directory base, or from the working directory when base is -1; ""
// being that directory itself) for the calls below, every step walked and
// judged (walk.h): a refused step stops the run. trace is the name the
// fault seam and its trace give the directory.
int OsOpenDirectory(std::intptr_t base, const std::string& path, const std::string& trace, std::intptr_t& handle);
// Opens the directory holding the running program (path from the working
// directory): the steps before the last are followed as the system follows
// them, whoever started the program chose them; at the last, links are
// followed only as the walker's link rule allows (5 otherwise, the fatal
// error's note saying why).
int OsOpenProgramDirectory(const std::string& path, const std::string& trace, std::intptr_t& handle);
int OsCloseDirectory(std::intptr_t handle);

// What name names in dir, not following a symbolic link.
int OsEntryKind(const DirectoryView& dir, const std::string& name, OsEntry& kind);
// The names in dir, without . and .., in the system's bytes.
int OsListDirectory(const DirectoryView& dir, std::vector<std::string>& names);

// Whether way (steps from dir, the system's bytes, links followed as the
// system follows them) names the very directory target holds. Nothing is
// opened for use. A way to nothing, through no directory or through one
// the user may not search leads nowhere; other failures are errors.
int OsLeadsTo(const DirectoryView& dir, const std::string& way, const DirectoryView& target, bool& same);

// Whether name in dir is there as a file: a regular file, or a link that
// leads to one, or anything that OsOpenFile would refuse as no file (a
// device, a FIFO, a socket, a link not to be followed). Nothing is opened
// on the way. Only a missing entry or directory (a link to nothing
// included) is "absent"; any other failure is an error.
int OsProbe(const DirectoryView& dir, const std::string& name, bool& present);

enum class OsOpen {
  Read,           // for reading
  ReadForChange,  // for reading, by a pass that replaces the file
  Update,         // for reading and writing, by a pass that appends
};

// An existing file of dir, its name walked as the walker walks (walk.h):
// a link, or a chain of them, is followed only as far as every link is
// trusted, a refused one stopping the run. It is opened only when it is a
// regular file at the moment of the open (no device or FIFO is ever
// opened), else it is refused (5). For a pass that changes the file, a
// file with more than one name is refused (5) unless the directory holding
// it belongs to root or to the file's owner: a file of someone else's,
// hard-linked into a directory another user owns, is not that directory's
// to change. Other processes may read, write, rename and delete the file
// meanwhile.
int OsOpenFile(const DirectoryView& dir, const std::string& name, OsOpen mode, OsFile& file);
// Where a pass that replaces name in dir must work: for a symbolic link
// followed at name, the directory holding the file of the handle (opened
// into target, to be closed by the caller) and its name there, the way
// walked again and judged; otherwise target is left without a handle and
// targetName is name. 5 when the file of the handle is no longer where the
// links lead.
int OsReplaceTarget(const DirectoryView& dir, const std::string& name, OsFile file, Directory& target,
                    std::string& targetName);
// Takes the advisory exclusive lock of the whole file without waiting; busy
// when another handle holds it. Closing the handle releases it.
int OsTryLock(OsFile file, bool& busy);
// Whether name in dir (followed as the opens follow it) still is the file
// of the handle; false when nothing is there.
int OsSameFile(OsFile file, const DirectoryView& dir, const std::string& name, bool& same);
// A new file of dir, for writing. Fails when anything at all has the name,
// a symbolic link included, which is never followed.
int OsCreateNew(const DirectoryView& dir, const std::string& name, OsFile& file);
// Whether no one but the user running the program and root could have
// written the file of the handle, opened at name in dir: NoOtherWriter of
// the file and dir, the name being no link. On Windows, whether the file
// belongs to that user, the Administrators or the system (always true
// where files have no owners the program can tell).
int OsNoOtherWriter(const DirectoryView& dir, const std::string& name, OsFile file, bool& none);
// Whether the user running the program may write name in dir (dir itself
// when name is ""), as the system would judge an attempt.
int OsMayWrite(const DirectoryView& dir, const std::string& name, bool& may);

int OsRead(OsFile file, std::uint64_t offset, char* buffer, std::size_t size, std::size_t& got);
// May store fewer bytes than asked; done tells how many.
int OsWrite(OsFile file, std::uint64_t offset, const char* data, std::size_t size, std::size_t& done);
// Writes at the file's end as it is at the moment of the write, however it
// grew since it was opened; may store fewer bytes than asked.
int OsAppend(OsFile file, const char* data, std::size_t size, std::size_t& done);
int OsSize(OsFile file, std::uint64_t& size);
// What tells whether another program changed the file: its length and the
// time of its last change.
struct OsStamp {
  std::uint64_t size = 0;
  std::int64_t changed = 0;
  bool operator==(const OsStamp&) const = default;
};
int OsStampOf(OsFile file, OsStamp& stamp);
int OsTruncate(OsFile file, std::uint64_t size);
// The file's data on the disk.
int OsSync(OsFile file);
int OsClose(OsFile file);
// Gives file the permission bits (0777 at most: never set-id or sticky) of
// the open file model, its group where allowed and, for root, its owner.
int OsCopyAccess(OsFile model, OsFile file);

int OsDelete(const DirectoryView& dir, const std::string& name);
// Renames from to to, both in dir; replaces to in one step when it exists.
int OsRename(const DirectoryView& dir, const std::string& from, const std::string& to);
// Whether a rename may replace a file that is held open (not on Windows,
// where a handle of the old file, whatever its sharing, makes it fail).
bool OsRenameReplacesOpenFiles();
// The directory's entries on the disk.
int OsSyncDirectory(const DirectoryView& dir);
// The directory's full path, every link resolved, ending in the separator.
int OsDirectoryPath(const DirectoryView& dir, std::string& path);

// The DOS number of a C library error number (errno): 2 file not found,
// 3 path not found, 4 too many open files, 5 access denied, 6 invalid
// handle, 8 out of memory, 17 not the same device, 29 write fault, 30 read
// fault, 31 general failure, 80 file exists, 87 invalid parameter, 101 disk
// full. A missing entry is 3 when its directory is missing too.
int DosErrorOfErrno(int error, bool directoryMissing, bool writing);
// The cause of the last failure a call met, for the fatal error's words:
// noted as the system's number is turned into DOS's (and where a call
// refuses something itself), taken by the fatal error that reports it.
void NoteFailureCause(FailureCause cause);
// DosAccessDenied, its cause noted.
int RefusedFor(FailureCause cause);

// The plain file at name in dir, opened for reading, never through a
// symbolic link and never a device or FIFO (5 for anything but a plain
// file): for a look at whether another run holds its lock.
int OsOpenPlain(const DirectoryView& dir, const std::string& name, OsFile& file);
// Whether a user other than root and the one running the program controls
// name in dir: the directory is theirs, or they may write in it (for root,
// a group's members too); in a sticky directory, only a file of theirs. On
// Windows by the directory's owner (the user, Administrators and the
// system being no others).
int OsOthersControl(const DirectoryView& dir, const std::string& name, bool& others);
// Whether a failure with this number may be another program holding the
// file for a moment (Windows: a rename over a file held open, a sharing or
// lock violation), so that the step is worth trying again within the
// lock's bound. Never on POSIX systems, where these do not happen.
bool OsMomentaryFailure(int error);
