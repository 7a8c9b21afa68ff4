// LORD's module registry 3RDPARTY.DAT: the install's listing scan, the
// append of the module's entry and the uninstall's filter; and the
// installer's one-line GLIXCFG.CFG.
#include "app/registry.h"

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/waits.h"
#include "files/append.h"
#include "files/directory.h"
#include "files/pass.h"
#include "files/probes.h"
#include "files/replace.h"
#include "files/text_file.h"
#include "input/pause.h"
#include "output/writer.h"
#include "text/ascii.h"
#include "text/lines.h"

const ShortText ModuleDisplayName = "`%T`@he `%Q`@uarn `%G`@lix";

namespace {

const ShortText ModuleProgram = "GLIX.EXE";

bool isComment(std::string_view line) { return !line.empty() && line[0] == ';'; }

ShortText listingLine(int number, std::string_view text) {
  return Short("  `2(`0" + std::to_string(number) + "`2) " + std::string(text.substr(0, 255)));
}

// The program a command line starts: its first word, up to a space (or a
// tab, as DOS delimits too), of which only the last path step counts, so
// that NOTGLIX.EXE or a GLIX.EXE among the arguments is another module's.
// Looked at piece by piece as the line is read: only the step's first
// characters are kept, whatever the line's length.
struct ProgramSearch {
  std::string step;      // the last step so far, one character past the name at most
  bool started = false;  // the first word has begun: a line without it is blank
  bool ended = false;
};

void searchPiece(ProgramSearch& search, std::string_view piece) {
  for (char ch : piece) {
    if (search.ended) return;
    if (ch == ' ' || ch == '\t') {
      search.ended = search.started;
      continue;
    }
    search.started = true;
    if (ch == '\\' || ch == '/' || ch == ':') {
      search.step.clear();
    } else if (search.step.size() <= ModuleProgram.size()) {
      search.step.push_back(ch);
    }
  }
}

bool startsModuleProgram(const ProgramSearch& search) {
  const auto upper = [](char a, char b) { return AsciiUpper(a) == b; };
  return std::equal(search.step.begin(), search.step.end(), ModuleProgram.begin(), ModuleProgram.end(), upper);
}

// A comment line, a blank line, or an entry: a command line and the display
// name after it (none for a command line that ends the file).
struct RegistryItem {
  std::size_t firstLine = 0;  // the item's first line, counted from 0
  std::size_t count = 1;      // its lines
  std::string lines[2];       // their first 255 characters
  bool comment = false;
  bool blank = false;   // empty, or spaces only
  bool module = false;  // an entry of this module
};

// The registry's next item: comments stand alone, and so does a blank line
// where an entry would start (hand-edited registries have them between
// entries; taken as a command line it would make the next entry's command
// line its name, and every pair after it shifted). Every other line starts a
// two-line entry. The scan, the append and the filter
// all go by this. A file yields at least one line, empty when the file is.
// A line is read in pieces and forgotten once handled, whatever its length.
// With out, the items of other modules are written there, their lines
// byte for byte, each with CR LF.
struct ItemReader {
  TextFile& file;
  TextOutput* out = nullptr;
  std::size_t line = 0;
};

bool nextItem(ItemReader& reader, RegistryItem& item) {
  if (reader.line > 0 && TextEnded(reader.file)) return false;
  item = RegistryItem{};
  item.firstLine = reader.line;
  const std::uint64_t start = reader.out ? OutputMark(*reader.out) : 0;
  // The module's entry, by the program its command line starts or by its
  // display name. The
  // scan refuses to install over such an entry and the filter removes it,
  // so that whatever the one finds the other takes away.
  ProgramSearch program;
  std::uint64_t nameLength = 0;
  const auto copy = [&](std::string_view piece) {
    if (reader.out) WriteOutput(*reader.out, piece);
  };
  const auto end = [&] {
    if (reader.out) WriteOutput(*reader.out, "\r\n");
  };
  item.lines[0] = ReadTextLine(reader.file, 255, [&](std::string_view piece) {
    searchPiece(program, piece);
    copy(piece);
  });
  end();
  if (isComment(item.lines[0])) {
    item.comment = true;
  } else if (!program.started) {
    item.blank = true;
  } else if (!TextEnded(reader.file)) {
    item.lines[1] = ReadTextLine(reader.file, 255, [&](std::string_view piece) {
      nameLength += piece.size();
      copy(piece);
    });
    end();
    item.count = 2;
  }
  if (!item.comment && !item.blank)
    item.module =
        startsModuleProgram(program) || (nameLength == ModuleDisplayName.size() && item.lines[1] == ModuleDisplayName);
  if (item.module && reader.out) OutputBackTo(*reader.out, start);
  reader.line += item.count;
  return true;
}

// The registry without the module's entries: the other lines, each with
// CR LF.
void filtered(TextFile& file, TextOutput& out) {
  ItemReader reader{file, &out};
  RegistryItem item;
  while (nextItem(reader, item)) {
  }
}

void noteChange(const PassMode& mode, const PassChange& change) {
  if (mode.report && mode.report->changed) mode.report->changed(change);
}

// Whether GLIXCFG.CFG in moduleDir holds gameDir as its one line, as the
// file would be written: its line, a CR LF, nothing more.
bool remembersAlready(const DirectoryView& moduleDir, const ShortText& gameDir) {
  TextFile file = ReadTextFile(moduleDir, "GLIXCFG.CFG");
  if (file.size != gameDir.size() + 2) return false;
  const bool same = ReadTextLine(file) == std::string_view(gameDir);
  return same && TextEnded(file) && !file.marked && file.lastByte == '\n';
}

}  // namespace

namespace {

PassReport screenPassReport() {
  PassReport report;
  report.listed = [](int number, std::string_view name) { WriteCodesLn(listingLine(number, name)); };
  report.filtered = [](std::size_t number, std::string_view line, bool moduleFound) {
    WriteCodesLn(listingLine(static_cast<int>(number), line));
    if (moduleFound) WriteCodesLn("  `4** `%BINGO!  Found what to delete... `4**");
  };
  report.appending = [](int which, const ShortText& line) {
    WriteCodesLn(Short("  `0Appending Line " + std::to_string(which) + ": `%" + line));
  };
  report.paced = [] { DelayHundredths(AppendLineWait); };
  return report;
}

}  // namespace

const PassReport ScreenPassReport = screenPassReport();

// ---- GLIXCFG.CFG -------------------------------------------------------------

std::optional<RememberedDirectory> ReadConfigFile(const DirectoryView& moduleDir) {
  if (!FileExists(moduleDir, "GLIXCFG.CFG")) return std::nullopt;
  RememberedDirectory remembered;
  TextFile file = ReadTextFile(moduleDir, "GLIXCFG.CFG", &remembered.believed);
  remembered.dir = Short(std::string(ReadTextLine(file).substr(0, 255)));
  return remembered;
}

bool WriteConfigFile(const DirectoryView& moduleDir, const ShortText& gameDir, const PassMode& mode) {
  const bool there = FileExists(moduleDir, "GLIXCFG.CFG");
  if (there && remembersAlready(moduleDir, gameDir)) return false;
  if (mode.dryRun) {
    noteChange(mode, {there ? "replace" : "create", moduleDir, OwnFileName(moduleDir, "GLIXCFG.CFG"), std::nullopt});
    // The lock of the pass, as the real replace takes it.
    if (there) {
      LockedText held = LockTextFile(moduleDir, "GLIXCFG.CFG");
      EndPass(held);
    }
    return true;
  }
  // Said as it went: another run may make the file first.
  const bool made = ReplaceFile(moduleDir, "GLIXCFG.CFG", "GLIXCFG.TMP", TextLinesBytes({gameDir}));
  noteChange(mode, {made ? "create" : "replace", moduleDir, OwnFileName(moduleDir, "GLIXCFG.CFG"), std::nullopt});
  return true;
}

// ---- 3RDPARTY.DAT --------------------------------------------------------------

bool ScanRegistry(const DirectoryView& lordDir, AppendFile& registry, const PassMode& mode, ModuleEntry* found) {
  registry = OpenForAppend(lordDir, "3RDPARTY.DAT");
  ItemReader reader{registry.file.text};
  RegistryItem item;
  int entries = 0;
  while (nextItem(reader, item)) {
    if (item.comment || item.blank) continue;
    ++entries;
    if (mode.report && mode.report->listed) mode.report->listed(entries, item.lines[1]);
    if (item.module) {
      if (found) *found = ModuleEntry{item.firstLine + 1, item.lines[0], item.lines[1]};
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
  RewindText(registry);
  ItemReader reader{registry};
  RegistryItem item, last;
  while (nextItem(reader, item)) last = item;
  std::vector<std::string> lines;
  if (registry.length > 0 && !last.comment && !last.blank && last.count == 1) lines.emplace_back();
  lines.push_back(commandLine);
  lines.push_back(displayName);
  return lines;
}

bool AppendEntry(AppendFile& file, const ShortText& commandLine, const ShortText& displayName, const PassMode& mode) {
  const std::vector<std::string> lines = EntryLines(file.file.text, commandLine, displayName);
  if (mode.dryRun) {
    for (const std::string& line : lines) noteChange(mode, {"append", file.file.text.dir, file.file.text.name, line});
    EndPass(file.file);
    return true;
  }
  const PassReport* report = mode.report;
  if (lines.size() == 3) AppendLine(file, "");
  if (report && report->appending) report->appending(1, commandLine);
  AppendLine(file, commandLine);
  if (report && report->paced) report->paced();
  if (report && report->appending) report->appending(2, displayName);
  AppendLine(file, displayName);
  const bool landed = CloseAppend(file);
  if (report && report->paced) report->paced();
  // Told only of the file at the name, where LORD reads the registry.
  if (landed)
    for (const std::string& line : lines) noteChange(mode, {"append", file.file.text.dir, file.file.text.name, line});
  return landed;
}

FilterOutcome FilterRegistry(const DirectoryView& lordDir, const PassMode& mode) {
  LockedText file = LockTextFile(lordDir, "3RDPARTY.DAT");
  FilterOutcome outcome;
  std::vector<PassChange> removed;  // told once the registry without them is in place
  ItemReader reader{file.text};
  RegistryItem item;
  while (nextItem(reader, item)) {
    for (std::size_t i = 0; i < item.count; ++i) {
      if (mode.report && mode.report->filtered)
        mode.report->filtered(item.firstLine + i + 1, item.lines[i], item.module && i == 0);
      if (!item.module) continue;
      removed.push_back({"remove", file.text.dir, file.text.name, std::string(item.lines[i])});
    }
    outcome.found = outcome.found || item.module;
  }
  // Other modules' lines keep their bytes; a registry without the module is
  // not touched at all. Should another program change the file meanwhile,
  // the new content is made again from what it holds then.
  if (outcome.found && !mode.dryRun) {
    outcome.lateBytes = ReplaceText(file, "3RDPARTY.HOL", filtered, LateLines::Settle).lateBytes;
  } else {
    EndPass(file);
  }
  for (const PassChange& change : removed) noteChange(mode, change);
  if (outcome.lateBytes > 0)
    noteChange(mode, {"keep", file.text.dir, file.text.name, "lines another program added meanwhile"});
  return outcome;
}

std::optional<ModuleEntry> FindModuleEntry(const DirectoryView& lordDir) {
  TextFile file = ReadTextFile(lordDir, "3RDPARTY.DAT");
  ItemReader reader{file};
  RegistryItem item;
  while (nextItem(reader, item)) {
    if (item.module) return ModuleEntry{item.firstLine + 1, item.lines[0], item.lines[1]};
  }
  return std::nullopt;
}
