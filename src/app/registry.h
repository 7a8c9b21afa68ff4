// LORD's module registry 3RDPARTY.DAT and the installer's GLIXCFG.CFG.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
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
// What a pass tells as it goes, each a function a front end fills in (an
// empty one tells nothing): a change as it is made, or as a dry run would
// make it; the install's listing of the registered modules (their number
// from 1 and display name); the uninstall's listing of every line (its
// number from 1, its text, and whether it is the first line of the
// module's entry); the entry's two lines as they are appended, and the
// pace after each.
struct PassReport {
  std::function<void(const PassChange&)> changed;
  std::function<void(int number, std::string_view name)> listed;
  std::function<void(std::size_t number, std::string_view line, bool moduleFound)> filtered;
  std::function<void(int which, const ShortText& line)> appending;
  std::function<void()> paced;
};
// The menu's way of telling a pass: its listing and its pace on the screen.
extern const PassReport ScreenPassReport;
// How a pass goes: a dry run changes nothing (the locks are taken and let
// go as for the real one); report is told what is done.
struct PassMode {
  bool dryRun = false;
  const PassReport* report = &ScreenPassReport;
};

// Remembers gameDir in GLIXCFG.CFG in moduleDir, unless the file holds that
// very text already (then it is left as it is, and false returned).
bool WriteConfigFile(const DirectoryView& moduleDir, const ShortText& gameDir, const PassMode& mode = {});

// The module's first entry in the registry, as a pass or a look finds it: its first
// line's number (from 1), its command line and display name.
struct ModuleEntry {
  std::size_t line = 0;
  std::string commandLine;
  std::string displayName;
};

// The registry passes work on 3RDPARTY.DAT in lordDir, LORD's directory.
// Lists the registered modules; true when this module is already registered.
// Otherwise the registry is left open and locked in registry for
// AppendEntry, or for EndPass(registry.file) when the install goes no
// further. The module's entry, when there, is given in found.
bool ScanRegistry(const DirectoryView& lordDir, AppendFile& registry, const PassMode& mode = {},
                  ModuleEntry* found = nullptr);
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

// The module's entry, read without a pass.
std::optional<ModuleEntry> FindModuleEntry(const DirectoryView& lordDir);
