// Directory texts as the operator types them, and the registry entry's
// command line as LORD, in its own DOS world, will run it.
#pragma once

#include <string>

#include "files/directory.h"
#include "text/short_text.h"

// The directory the operator typed, as the program uses it: upper-cased where
// file names ignore case (as DOS did), kept as typed elsewhere, and given a
// final separator when it has none (either slash counts as one, so that a
// text never ends in two). The empty text stays empty: it means the
// module's directory.
ShortText TypedDirectory(const ShortText& typed, bool namesIgnoreCase, char separator);

// The way from the directory from to the directory to, both full paths in
// the system's bytes: a ".." step for each step of from below what the two
// share, then to's own steps, each ending in the separator ("." and the
// separator for the same directory). Empty where there is no such way (on
// Windows, another drive or server).
std::string RelativeDirectory(const std::string& from, const std::string& to, char separator, bool namesIgnoreCase);

// Whether DOS can use the name as one step of a path: 1 to 8 characters,
// optionally a dot and 1 to 3 more, none of them a space, a control
// character, a byte above 127 (the host's UTF-8 is not DOS's code page) or
// one of . " / \ [ ] : | < > + = ; , * ?, and no device name (CON, NUL, ...).
// "." and ".." count as usable. Letter case does not matter to DOS.
bool IsDosName(const std::string& name);

// The registry entry's command line, or, when a directory on its way has a
// name DOS cannot use, that directory (host form, ending in the separator)
// and an empty line.
struct EntryCommand {
  ShortText line;
  std::string undosDir;
  std::string mount;  // what the DOS world must mount for LORD to start the line, one sentence
};

// The command line of the module's registry entry. moduleDir and lordDir are
// canonical directories; shortModuleDir is moduleDir's short (8.3) form, with
// a short alias for each long name where the file system keeps them.
// LORD runs the line from its own directory, so the line is relative to it:
// "GLIX.EXE *", "QG\GLIX.EXE *", or with "..\" steps for a module beside or
// above it. Only a module on another drive (Windows) gets the absolute short
// form. The steps written are taken from shortModuleDir, so each must be a
// DOS name; the line always uses DOS backslashes.
EntryCommand CommandLineFor(const std::string& moduleDir, const std::string& lordDir, const std::string& shortModuleDir,
                            char separator, bool namesIgnoreCase);

// The command line through a way inside LORD's directory: written is that
// way's steps from LORD's directory lordDir (a full path), each ending in
// the separator, in their short forms where the system keeps them. Each
// step must be a DOS name; the first one that is not is undosDir.
EntryCommand CommandLineThrough(const std::string& written, const std::string& lordDir, char separator);

// What the DOS world must mount for LORD, started in lordDir, to start the
// line, which leads to moduleDir (both full paths): LORD's directory for a
// line inside it, the directory holding both for one that climbs, the
// module's drive for one that names it.
std::string MountSentence(const ShortText& line, const std::string& lordDir, const std::string& moduleDir,
                          char separator, bool namesIgnoreCase);

// The registry entry's command line for the module in moduleDir, as LORD in
// lordDir will run it, or the directory that keeps LORD from running it (in
// the system's bytes), with what the DOS world must mount. The line goes
// through a name inside LORD's directory that leads to the module's
// directory, whatever that resolves to: the way the program was started
// through (startedDir, the module's directory as the program's path names
// it) where its last steps lead there from LORD's directory, else the
// shortest of the others (the names in LORD's directory leading there, and
// the module's place below LORD's as the system resolves both). Only a
// module reached from nowhere inside LORD's directory gets a line that
// climbs out of it (or, on Windows, names another drive).
EntryCommand ModuleCommandLine(const DirectoryView& moduleDir, const DirectoryView& lordDir,
                               const std::string& startedDir);
