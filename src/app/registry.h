// LORD's module registry 3RDPARTY.DAT and the installer's GLIXCFG.CFG.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "files/append.h"
#include "files/directory.h"
#include "files/text_file.h"
#include "text/short_text.h"

// The display name of the module's registry entry.
extern const ShortText ModuleDisplayName;

// The LORD directory remembered in GLIXCFG.CFG, and whether it is to be
// believed: only a file no one but the running user and root could have
// written is (NoOtherWriter), so that a GLIXCFG.CFG someone else planted or
// rewrote never steers the run to another LORD.
struct RememberedDirectory {
  ShortText dir;
  bool believed = true;
};
// The directory remembered in GLIXCFG.CFG in moduleDir; none when there is
// no such file.
std::optional<RememberedDirectory> ReadConfigFile(const DirectoryView& moduleDir);
// A change a pass made, or that a dry run would make: what is done
// ("append", "remove", "replace", "create", "delete", "keep"), to the file
// name (its own name, the system's bytes) of dir, and the line it concerns
// where there is one, as the file holds it. The file is named by its
// directory, not by a text, so that a report can give the system's bytes.
struct PassChange {
  std::string action;
  DirectoryView dir;
  std::string name;
  std::optional<std::string> line;
};
// How a pass goes: on the menu's screen, with its listing and its pace, or
// quietly for a command; a dry run changes nothing (the locks are taken and
// let go as for the real one). Each change made, or that would be made, is
// added to changes when given.
struct PassMode {
  bool onScreen = true;
  bool dryRun = false;
  std::vector<PassChange>* changes = nullptr;
};

// Remembers gameDir in GLIXCFG.CFG in moduleDir.
void WriteConfigFile(const DirectoryView& moduleDir, const ShortText& gameDir, const PassMode& mode = {});

// The registry passes work on 3RDPARTY.DAT in lordDir, LORD's directory.
// Lists the registered modules; true when this module is already registered.
// Otherwise the registry is left open and locked in registry for
// AppendEntry, or for EndPass(registry.file) when the install goes no
// further.
bool ScanRegistry(const DirectoryView& lordDir, AppendFile& registry, const PassMode& mode = {});
// The lines the entry adds to the registry: an empty one first where the
// registry ends in an entry cut short, then the command line and the name.
std::vector<std::string> EntryLines(TextFile& registry, const ShortText& commandLine, const ShortText& displayName);
// Appends the module's two-line entry, with its progress lines. False when
// another program put a new registry at the name meanwhile, so that the
// entry is not in the file LORD reads.
bool AppendEntry(AppendFile& registry, const ShortText& commandLine, const ShortText& displayName,
                 const PassMode& mode = {});
// Rewrites the registry without the module's entry.
struct FilterOutcome {
  bool found = false;           // the module's entry was there
  std::uint64_t lateBytes = 0;  // bytes another program appended in the last moment, kept
};
FilterOutcome FilterRegistry(const DirectoryView& lordDir, const PassMode& mode = {});

// The module's first entry in the registry, read without a pass: its first
// line's number (from 1), its command line and display name.
struct ModuleEntry {
  std::size_t line = 0;
  std::string commandLine;
  std::string displayName;
};
std::optional<ModuleEntry> FindModuleEntry(const DirectoryView& lordDir);
