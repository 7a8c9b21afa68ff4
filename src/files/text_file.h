// Reading a file's text, a chunk at a time, by the line rules of
// text/lines.h. The file is only read: a pass that changes it holds its
// lock as pass.h says.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "files/directory.h"
#include "text/lines.h"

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
  DirectoryView dir;         // where it is
  std::string name;          // its own name there
  std::string path;          // as reports name it
  std::uint64_t size = 0;    // the file's length when its reading began
  std::int64_t changed = 0;  // the time of its last change then
  // The reading.
  std::intptr_t source = -1;  // the handle read: a pass's lock, or own
  OwnedFile own;
  std::string chunk;  // bytes read and not yet taken, from at
  std::size_t at = 0;
  std::uint64_t offset = 0;       // where the next chunk starts in the file
  bool ended = false;             // nothing after chunk is text
  bool marked = false;            // a character 26 ended the text
  std::uint64_t length = 0;       // the text's bytes read so far; all of them once ended
  char lastByte = 0;              // the last of them
  std::uint64_t digest = 0;       // of the same bytes
  std::uint64_t digestCarry = 0;  // the bytes of its last word not yet in it
  bool holdErrors = false;        // a failed read sets error and ends the text
  int error = 0;
  const char* failed = "read";  // the operation that failed
  std::string line;             // the line given last
};

// Opens and reads the file, closing it once its text has been read (or the
// TextFile is gone). A failed read is the fatal I/O error, and so is a file
// longer than a DOS file can be (4 GiB), error 8 at its read. noOtherWriter,
// when given, tells whether no one but the user running the program and
// root could have written the file (NoOtherWriter).
TextFile ReadTextFile(const DirectoryView& dir, const std::string& name, bool* noOtherWriter = nullptr);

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

// A text given directly, read as a file's would be (its digest and end
// mark included), for the line rules alone.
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
