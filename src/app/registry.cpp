// LORD's module registry 3RDPARTY.DAT: the install's listing scan, the
// append of the module's entry and the uninstall's filter; and the
// installer's one-line GLIXCFG.CFG.
#include "app/registry.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "app/waits.h"
#include "files/files.h"
#include "input/pause.h"
#include "output/writer.h"
#include "text/ascii.h"

const ShortText ModuleDisplayName = "`%T`@he `%Q`@uarn `%G`@lix";

namespace {

const ShortText ModuleProgram = "GLIX.EXE";

bool isComment(std::string_view line) { return !line.empty() && line[0] == ';'; }

bool namesModuleProgram(std::string_view line) {
  // The line's letters compared one by one, without a copy of the line.
  const auto upper = [](char a, char b) { return AsciiUpper(a) == b; };
  return std::search(line.begin(), line.end(), ModuleProgram.begin(), ModuleProgram.end(), upper) != line.end();
}

// The module's entry, by its command line or by its display name. The scan
// refuses to install over such an entry and the filter removes it, so that
// whatever the one finds the other takes away.
bool isModuleEntry(std::string_view commandLine, std::string_view displayName) {
  return namesModuleProgram(commandLine) || displayName == ModuleDisplayName;
}

ShortText listingLine(int number, std::string_view text) {
  return Short("  `2(`0" + std::to_string(number) + "`2) " + std::string(text.substr(0, 255)));
}

// A comment line, or an entry: a command line and the display name after it
// (none for a command line that ends the file).
struct RegistryItem {
  std::size_t firstLine = 0;  // the item's first line, counted from 0
  std::size_t count = 1;      // its lines
  std::string_view lines[2];
  bool comment = false;
  bool module = false;  // an entry of this module
};

// The registry's next item as LORD takes it: comments stand alone, every
// other line starts a two-line entry. The scan, the append and the filter
// all go by this. A file yields at least one line, empty when the file is.
// The lines are views into the file's text: a pass holds the file's bytes
// once, whatever its length.
struct ItemReader {
  TextFile& file;
  std::size_t line = 0;
};

bool nextItem(ItemReader& reader, RegistryItem& item) {
  if (reader.line > 0 && TextEnded(reader.file)) return false;
  item = RegistryItem{};
  item.firstLine = reader.line;
  item.lines[0] = ReadTextLine(reader.file);
  if (isComment(item.lines[0])) {
    item.comment = true;
  } else if (!TextEnded(reader.file)) {
    item.lines[1] = ReadTextLine(reader.file);
    item.count = 2;
  }
  if (!item.comment) item.module = isModuleEntry(item.lines[0], item.lines[1]);
  reader.line += item.count;
  return true;
}

// The registry without the module's entries: the other lines, each with
// CR LF.
std::string filtered(TextFile& file) {
  std::string kept;
  kept.reserve(file.text.size() + file.text.size() / 16);
  ItemReader reader{file};
  RegistryItem item;
  while (nextItem(reader, item)) {
    if (item.module) continue;
    for (std::size_t i = 0; i < item.count; ++i) kept.append(item.lines[i]).append("\r\n");
  }
  return kept;
}

void noteChange(const PassMode& mode, const std::string& line) {
  if (mode.changes) mode.changes->push_back(line);
}

}  // namespace

// ---- GLIXCFG.CFG -------------------------------------------------------------

std::optional<RememberedDirectory> ReadConfigFile(const Directory& moduleDir) {
  if (!FileExists(moduleDir, "GLIXCFG.CFG")) return std::nullopt;
  RememberedDirectory remembered;
  TextFile file = ReadTextFile(moduleDir, "GLIXCFG.CFG", &remembered.believed);
  remembered.dir = Short(std::string(ReadTextLine(file).substr(0, 255)));
  return remembered;
}

void WriteConfigFile(const Directory& moduleDir, const ShortText& gameDir, const PassMode& mode) {
  const std::string path = FilePath(moduleDir, "GLIXCFG.CFG");
  if (mode.dryRun) {
    const bool there = FileExists(moduleDir, "GLIXCFG.CFG");
    noteChange(mode, (there ? "replace " : "create ") + path);
    // The lock of the pass, as the real replace takes it.
    if (there) {
      TextFile held = LockTextFile(moduleDir, "GLIXCFG.CFG");
      EndPass(held);
    }
    return;
  }
  // Said as it went: another run may make the file first.
  const bool made = ReplaceFile(moduleDir, "GLIXCFG.CFG", "GLIXCFG.TMP", TextLinesBytes({gameDir}));
  noteChange(mode, (made ? "create " : "replace ") + path);
}

// ---- 3RDPARTY.DAT --------------------------------------------------------------

bool ScanRegistry(const Directory& lordDir, AppendFile& registry, const PassMode& mode) {
  registry = OpenForAppend(lordDir, "3RDPARTY.DAT");
  ItemReader reader{registry.file};
  RegistryItem item;
  int entries = 0;
  while (nextItem(reader, item)) {
    if (item.comment) continue;
    ++entries;
    if (mode.onScreen) WriteCodesLn(listingLine(entries, item.lines[1]));
    if (item.module) {
      EndPass(registry.file);
      return true;
    }
  }
  return false;
}

std::vector<std::string> EntryLines(TextFile& registry, const ShortText& commandLine, const ShortText& displayName) {
  // An entry cut short at the end has an empty display name to LORD; the
  // empty line makes that plain, so that the new entry is read as a pair of
  // its own and not as that entry's name.
  registry.next = 0;
  ItemReader reader{registry};
  RegistryItem item, last;
  while (nextItem(reader, item)) last = item;
  std::vector<std::string> lines;
  if (!registry.text.empty() && !last.comment && last.count == 1) lines.emplace_back();
  lines.push_back(commandLine);
  lines.push_back(displayName);
  return lines;
}

bool AppendEntry(AppendFile& file, const ShortText& commandLine, const ShortText& displayName, const PassMode& mode) {
  const std::vector<std::string> lines = EntryLines(file.file, commandLine, displayName);
  for (const std::string& line : lines) noteChange(mode, "append " + file.file.path + ": " + line);
  if (mode.dryRun) {
    EndPass(file.file);
    return true;
  }
  if (lines.size() == 3) AppendLine(file, "");
  if (mode.onScreen) WriteCodesLn(Short("  `0Appending Line 1: `%" + commandLine));
  AppendLine(file, commandLine);
  if (mode.onScreen) DelayHundredths(AppendLineWait);
  if (mode.onScreen) WriteCodesLn(Short("  `0Appending Line 2: `%" + displayName));
  AppendLine(file, displayName);
  const bool landed = CloseAppend(file);
  if (mode.onScreen) DelayHundredths(AppendLineWait);
  return landed;
}

FilterOutcome FilterRegistry(const Directory& lordDir, const PassMode& mode) {
  TextFile file = LockTextFile(lordDir, "3RDPARTY.DAT");
  FilterOutcome outcome;
  ItemReader reader{file};
  RegistryItem item;
  while (nextItem(reader, item)) {
    for (std::size_t i = 0; i < item.count; ++i) {
      if (mode.onScreen) WriteCodesLn(listingLine(static_cast<int>(item.firstLine + i + 1), item.lines[i]));
      if (!item.module) continue;
      if (mode.onScreen && i == 0) WriteCodesLn("  `4** `%BINGO!  Found what to delete... `4**");
      noteChange(mode, "remove " + file.path + ": " + std::string(item.lines[i]));
    }
    outcome.found = outcome.found || item.module;
  }
  // Other modules' lines keep their bytes; a registry without the module is
  // not touched at all. Should another program change the file meanwhile,
  // the new content is made again from what it holds then.
  if (outcome.found && !mode.dryRun) {
    outcome.lateBytes = ReplaceText(file, "3RDPARTY.HOL", filtered);
  } else {
    EndPass(file);
  }
  return outcome;
}

std::optional<ModuleEntry> FindModuleEntry(const Directory& lordDir) {
  TextFile file = ReadTextFile(lordDir, "3RDPARTY.DAT");
  ItemReader reader{file};
  RegistryItem item;
  while (nextItem(reader, item)) {
    if (item.module)
      return ModuleEntry{item.firstLine + 1, std::string(item.lines[0]), std::string(item.lines[1])};
  }
  return std::nullopt;
}
