// Replacing a file in one step: the new content goes to a temporary file
// beside it, flushed to disk, and is renamed over the file; then the
// directory is flushed. At every moment the name holds either its old or
// its new content.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "files/directory.h"
#include "files/pass.h"
#include "files/text_file.h"

// Gives the file name of dir the content bytes in one step: the content is
// written to tempName (a new file in the same directory), flushed to disk,
// given the old file's permissions, and renamed over name; then the
// directory is flushed. A regular file left at tempName by an earlier run is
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
bool ReplaceFile(const DirectoryView& dir, const std::string& name, const std::string& tempName,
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
Replaced ReplaceText(LockedText& locked, const std::string& tempName,
                     const std::function<void(TextFile&, TextOutput&)>& writeContent, LateLines lateLines);
// The same with the new content made whole by contentOf.
Replaced ReplaceText(LockedText& locked, const std::string& tempName,
                     const std::function<std::string(TextFile&)>& contentOf);
