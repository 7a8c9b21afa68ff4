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
// working directory; "" is the working directory), every step of the way
// judged (files/walk.h): a refused step stops the run with the fatal I/O
// error 5. shown is path's text for the reports. Returns 0 or the DOS error
// number.
int OpenDirectory(const std::string& systemPath, const std::string& shown, Directory& dir);
// The subdirectory name of dir, its letters matched as LORD's file names
// are, opened as OpenDirectory opens; 0 or the DOS error number.
int OpenSubdirectory(const Directory& dir, const std::string& name, Directory& sub);
// OpenDirectory with a relative systemPath taken from the directory base.
int OpenDirectoryFrom(const Directory& base, const std::string& systemPath, const std::string& shown, Directory& dir);
// The directory holding the running program, opened as OpenDirectory does
// but with only the links of its last step judged (the steps before it are
// whoever started the program's choice); a failure is the fatal I/O error
// ("open of SHOWN").
Directory OpenDirectoryOrFail(const std::string& systemPath, const std::string& shown);
void CloseDirectory(Directory& dir);
// The directory's full path in the system's bytes, every link resolved,
// ending in the separator: where the handle is, whatever its path says now.
// False when the system cannot tell.
bool DirectoryFullPath(const Directory& dir, std::string& path);
// DirectoryFullPath where the path is needed: the system's failure to tell
// it is the fatal I/O error ("stat of PATH").
std::string DirectoryFullPathOrFail(const Directory& dir);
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

// A handle the text reads from and closes itself (ReadTextFile's own).
struct OwnedFile {
  std::intptr_t handle = -1;
  OwnedFile() = default;
  explicit OwnedFile(std::intptr_t held) : handle(held) {}
  OwnedFile(OwnedFile&& other) noexcept : handle(other.handle) { other.handle = -1; }
  OwnedFile& operator=(OwnedFile&& other) noexcept;
  ~OwnedFile();
};

// The text of a file, read a chunk at a time as its lines are taken: what
// a pass holds does not grow with the file.
struct TextFile {
  Directory dir;            // where it is (the handle is not the file's to close)
  std::string name;         // its own name there
  std::string path;         // as reports name it
  std::uint64_t size = 0;   // the file's length when its reading began
  std::int64_t changed = 0;  // the time of its last change then
  std::intptr_t lock = -1;  // the locked handle of a pass, until it ends
  // The reading.
  std::intptr_t source = -1;  // the handle read: the lock's, or own's
  OwnedFile own;
  std::string chunk;  // bytes read and not yet taken, from at
  std::size_t at = 0;
  std::uint64_t offset = 0;  // where the next chunk starts in the file
  bool ended = false;        // nothing after chunk is text
  bool marked = false;       // a character 26 ended the text
  std::uint64_t length = 0;  // the text's bytes read so far; all of them once ended
  char lastByte = 0;         // the last of them
  std::uint64_t digest = 0;  // of the same bytes
  std::uint64_t digestCarry = 0;  // the bytes of its last word not yet in it
  bool holdErrors = false;   // a failed read sets error and ends the text
  int error = 0;
  const char* failed = "read";  // the operation that failed
  std::string line;             // the line given last
};

// Opens and reads the file, closing it once its text has been read (or the
// TextFile is gone). A failed read is the fatal I/O error, and so is a file
// longer than a DOS file can be (4 GiB), error 8 at its read. noOtherWriter,
// when given, tells whether no one but the user running the program and
// root could have written the file (NoOtherWriter).
TextFile ReadTextFile(const Directory& dir, const std::string& name, bool* noOtherWriter = nullptr);

// The owner and the permission bits (sticky bit included) of a file or a
// directory, as NoOtherWriter judges them.
struct WriteAccess {
  std::uint32_t owner = 0;
  std::uint32_t mode = 0;
};
// Whether no one but user and root could have written file, an entry of dir
// itself: both belong to the one or the other, and others may write neither.
// A group's write counts only for root's run: a user's group is that user's
// own business. Others' write on a sticky directory counts too: they may put
// the name there before the file exists. Where the system has no such bits
// (Windows), the file's owner alone is judged.
bool NoOtherWriter(const WriteAccess& file, const WriteAccess& dir, std::uint32_t user);
// Starts a read-modify-write pass that replaces the file: opens the existing
// file for reading under an advisory exclusive lock, waiting a few seconds for
// another program's pass to end (else the fatal I/O error 33, "lock of
// PATH"), and starts reading it. When the name was given another file while
// waiting, that file is locked instead. The lock is held until the pass
// ends: by ReplaceText or EndPass.
TextFile LockTextFile(const Directory& dir, const std::string& name);
// Ends a pass that changes nothing.
void EndPass(TextFile& file);
// A text given directly, for the line rules alone.
TextFile TextFromBytes(const std::string& bytes);
// The next line, whole and without its line end; an empty line when no line
// is left. The view lasts until the next read of file. Callers that show or
// keep a line as a text take its first 255 characters.
std::string_view ReadTextLine(TextFile& file);
// The next line without holding it whole: its bytes (without the line end)
// go to take piece by piece as they are read; the result is its first keep
// characters, lasting until the next read of file.
std::string_view ReadTextLine(TextFile& file, std::size_t keep, const std::function<void(std::string_view)>& take);
// True when no character is left.
bool TextEnded(const TextFile& file);
// Reads the text again from its start, as the file is now.
void RewindText(TextFile& file);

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
// puts the file back as it was before it is reported (of what followed the
// Ctrl-Z, its first 64 KiB). Returns whether the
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
// Where the new content of a file being replaced goes as it is made: its
// temporary file, through a buffer of a few kilobytes.
struct TextOutput {
  std::intptr_t handle = -1;
  std::string buffer;         // bytes not yet written, which go at written
  std::uint64_t written = 0;  // bytes in the file
  std::uint64_t high = 0;     // the end of the bytes written to the file
  int error = 0;              // the first failed write; nothing is written after it
};
void WriteOutput(TextOutput& out, std::string_view bytes);
// Where the next byte goes; OutputBackTo forgets what was written after it.
std::uint64_t OutputMark(const TextOutput& out);
void OutputBackTo(TextOutput& out, std::uint64_t mark);

// What a replace does about a program that appends to the old file without
// a lock and opened it before the rename: one look at it after the rename,
// or looks until it has stayed still for a few milliseconds (a quarter of
// a second at most).
enum class LateLines { LookOnce, Settle };

// ReplaceFile for the file of a pass begun by LockTextFile, ending the pass;
// writeContent reads the text (from its start) and writes the new content.
// When another program changed the file while the new content was made
// (its length, its time of change or its text), it is read again and
// writeContent asked again (a few times at most; then the fatal I/O error
// 33). Lines another program appended to the old file after the rename, as
// lateLines says, are added to the new file up to a character 26.
struct Replaced {
  std::uint64_t lateBytes = 0;  // the bytes so added
  // Whether the name still leads to the new file once it is in place: false
  // when another program put something else there (a link re-pointed, a file
  // renamed in), so that what was written is not where the name is read.
  bool landed = true;
};
Replaced ReplaceText(TextFile& locked, const std::string& tempName,
                     const std::function<void(TextFile&, TextOutput&)>& writeContent, LateLines lateLines);
// The same with the new content made whole by contentOf.
Replaced ReplaceText(TextFile& locked, const std::string& tempName,
                     const std::function<std::string(TextFile&)>& contentOf);

// Lines joined, each followed by CR LF.
std::string TextLinesBytes(const std::vector<std::string>& lines);

// Whether the passes flush what they wrote to the disk (a file, and the
// directory of a rename) before going on: on, as the program always runs.
// Off only where the files are scratch that no crash needs to find whole.
void SetFilesDurable(bool durable);
