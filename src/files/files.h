// LORD's files and the installer's own: probes, text files, appending,
// replacing and deleting, with every failure ending in the fatal I/O error.
//
// Names: the last part of every path is matched against the entries of its
// directory without regard to case, as DOS would (also where the system
// ignores case itself, so that reports and replaced files keep a file's own
// name there too). An existing file is read, appended to and
// replaced under its own name; a file that does not exist yet is created
// under the name given. When two or more entries differ only in case, no one
// of them is the file: probes answer true, and every other operation ends in
// the fatal I/O error 5, naming the entries.
//
// Failures: every operation but FileExists ends the program with
// FileOperationFailed(DOS error number, "OPERATION of PATH") when the system
// refuses it: 2 file not found, 3 path not found, 4 too many open files, 5
// access denied, 101 disk full (also any write that stores fewer bytes than
// asked).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// The fatal I/O error of a file operation (FatalIoError), its words naming
// the user running the program.
[[noreturn]] void FileOperationFailed(int number, const std::string& place);

// ---- Directories ------------------------------------------------------------

// A directory the passes work in, opened once. Every operation below names
// a file of an open directory: the name is looked up in the directory the
// handle holds, however the directory's path is renamed or swapped for a
// link meanwhile. Names are the system's bytes of one step (LORD's names are
// ASCII); reports show path followed by the name.
struct Directory {
  std::intptr_t handle = -1;
  std::string path;  // how reports name the directory, ending in the separator
};

// Opens the directory at systemPath (the system's bytes, relative to the
// working directory; "" is the working directory), its last step through a
// symbolic link only where a link at a LORD name would be followed. shown is
// path's text for the reports. Returns 0 or the DOS error number.
int OpenDirectory(const std::string& systemPath, const std::string& shown, Directory& dir);
// The subdirectory name of dir, its letters matched as LORD's file names
// are, opened as OpenDirectory opens; 0 or the DOS error number.
int OpenSubdirectory(const Directory& dir, const std::string& name, Directory& sub);
// OpenDirectory with a relative systemPath taken from the directory base.
int OpenDirectoryFrom(const Directory& base, const std::string& systemPath, const std::string& shown, Directory& dir);
// OpenDirectory, a failure being the fatal I/O error ("open of SHOWN").
Directory OpenDirectoryOrFail(const std::string& systemPath, const std::string& shown);
void CloseDirectory(Directory& dir);
// The directory's full path in the system's bytes, every link resolved,
// ending in the separator: where the handle is, whatever its path says now.
// False when the system cannot tell.
bool DirectoryFullPath(const Directory& dir, std::string& path);
// The name of dir's entry that name names, its letters matched as LORD's
// file names are; name itself when there is none (or more than one).
std::string OwnFileName(const Directory& dir, const std::string& name);
// How reports name the file name (the system's bytes) of dir.
std::string FilePath(const Directory& dir, const std::string& name);

// Whether the user running the program may change name in dir (a file
// that does not exist yet: make it there), and, when name is "", make and
// rename files in dir: what a pass needs before it starts, so that it never
// stops half done for want of a permission.
bool MayWrite(const Directory& dir, const std::string& name);

// ---- Probes -------------------------------------------------------------

// True when the file is there; nothing is opened or left pending. A
// directory is not a file. Something at the name that is refused as a file
// (a device, a FIFO, a socket, a link not to be followed) counts as present,
// so that the next operation on it reports error 5. Only a missing file or
// directory is the answer false; any other failure (too many open files, an
// I/O error, a name too long) is the fatal I/O error, "open of PATH".
bool FileExists(const Directory& dir, const std::string& name);
// Deletes the file when FileExists finds it. A failed deletion is the fatal
// I/O error at once.
void DeleteIfExists(const Directory& dir, const std::string& name);

// ---- Text files ---------------------------------------------------------
// Lines written end with CR LF. Reading: CR LF, a lone CR and a lone LF each
// end a line; the character 26 ends the text.

constexpr char TextEndMark = 26;

// The text of a file, read whole, and how far its lines have been taken.
struct TextFile {
  Directory dir;            // where it is (the handle is not the file's to close)
  std::string name;         // its own name there
  std::string path;         // as reports name it
  std::string text;         // the file's bytes up to its first character 26
  std::size_t next = 0;     // where the next line starts
  std::uint64_t size = 0;   // the file's length when read
  std::int64_t changed = 0; // the time of its last change when read
  std::intptr_t lock = -1;  // the locked handle of a pass, until it ends
};

// Opens, reads whole and closes the file. A file too large for the memory
// is the fatal I/O error 8. ownedByUserOrRoot, when given, tells whether the
// file belongs to the user running the program or to root.
TextFile ReadTextFile(const Directory& dir, const std::string& name, bool* ownedByUserOrRoot = nullptr);
// Starts a read-modify-write pass that replaces the file: opens the existing
// file for reading under an advisory exclusive lock, waiting a few seconds for
// another program's pass to end (else the fatal I/O error 33, "lock of
// PATH"), and reads it whole. When the name was given another file while
// waiting, that file is locked instead. The lock is held until the pass
// ends: by ReplaceText or EndPass.
TextFile LockTextFile(const Directory& dir, const std::string& name);
// Ends a pass that changes nothing.
void EndPass(TextFile& file);
// A text given directly, for the line rules alone.
TextFile TextFromBytes(const std::string& bytes);
// The next line, whole and without its line end; an empty line when no line
// is left. The view is into file's text and lasts as long as it. Callers
// that show or keep a line as a text take its first 255 characters.
std::string_view ReadTextLine(TextFile& file);
// True when no character is left.
bool TextEnded(const TextFile& file);

// A file opened for appending lines, in a pass of its own. The lines are
// gathered and written by CloseAppend.
struct AppendFile {
  TextFile file;
  std::string pending;
};

// Opens an existing file for reading and appending, in a pass as
// LockTextFile's; file holds its text. The pass ends with CloseAppend, or
// with EndPass(file) when nothing is to be appended.
AppendFile OpenForAppend(const Directory& dir, const std::string& name);
void AppendLine(AppendFile& file, std::string_view line);
// Cuts the file at its first 26, if any, and then writes the lines at the
// file's end as it is at that moment (so that what others appended
// meanwhile stays), after a CR LF when the text kept does not end in a line
// end. At every moment the text before the first 26 is the old or the new
// one. The file is flushed to disk and closed, ending the pass. A failure
// puts the file back as it was before it is reported. Returns whether the
// file's name still leads to the file written: false when another program
// put a new file at the name meanwhile, which then lacks the lines.
bool CloseAppend(AppendFile& file);

// Gives the file name of dir the content bytes in one step: the content is
// written to tempName (a new file in the same directory), flushed to disk,
// given the old file's permissions, and renamed over name; then the
// directory is flushed. At every moment the name holds either its old or
// its new content. A regular file left at tempName by an earlier run is
// removed first; anything else there (a symbolic link, a directory) is never
// followed nor removed and is the fatal I/O error 5. A temporary file that
// another run is writing (it holds the file's lock) is waited for, within
// the lock's bound; one left behind a followed link, in a directory another
// user controls, by another user is never removed (error 5).
// The new file gets the permission bits of the old one (never set-id or
// sticky), its group where allowed and, for root, its owner, taken from the
// very file replaced. An existing file is replaced in a pass of its own; a
// symbolic link that may be followed keeps pointing at its target, which is
// replaced beside itself (tempName in the target's directory, opened once
// for the pass). Returns whether the file was made (there was none, or a
// dangling link) rather than replaced.
bool ReplaceFile(const Directory& dir, const std::string& name, const std::string& tempName,
                 const std::string& content);
// ReplaceFile for the file of a pass begun by LockTextFile, ending the pass;
// contentOf makes the new content from the text (read from its start).
// When another program changed the file after it was read, it is read again
// and contentOf asked again (a few times at most; then the fatal I/O error
// 33). Lines another program appended to the old file in the moment of the
// rename are added to the new file; the result tells how many bytes were.
std::uint64_t ReplaceText(TextFile& locked, const std::string& tempName,
                          const std::function<std::string(TextFile&)>& contentOf);

// Lines joined, each followed by CR LF.
std::string TextLinesBytes(const std::vector<std::string>& lines);

// Whether the passes flush what they wrote to the disk (a file, and the
// directory of a rename) before going on: on, as the program always runs.
// Off only where the files are scratch that no crash needs to find whole.
void SetFilesDurable(bool durable);
