// LORD's module registry 3RDPARTY.DAT: the install's listing scan, the
// append of the module's entry and the uninstall's filter; and the
// installer's one-line GLIXCFG.CFG.
#include "app/registry.h"

#include <optional>
#include <string>
#include <vector>

#include "app/waits.h"
#include "input/pause.h"
#include "output/writer.h"
#include "platform/files.h"

const ShortText ModuleDisplayName = "`%T`@he `%Q`@uarn `%G`@lix";

namespace {

const ShortText ModuleProgram = "GLIX.EXE";

bool isComment(const std::string& line) { return !line.empty() && line[0] == ';'; }

bool namesModuleProgram(const std::string& line) { return UpperText(line).find(ModuleProgram) != std::string::npos; }

// The module's entry, by its command line or by its display name. The scan
// refuses to install over such an entry and the filter removes it, so that
// whatever the one finds the other takes away.
bool isModuleEntry(const std::string& commandLine, const std::string& displayName) {
  return namesModuleProgram(commandLine) || displayName == ModuleDisplayName;
}

ShortText listingLine(int number, const std::string& text) {
  return Short("  `2(`0" + std::to_string(number) + "`2) " + text);
}

// A comment line, or an entry: a command line and the display name after it
// (none for a command line that ends the file).
struct RegistryItem {
  std::size_t first = 0;  // the item's first line
  std::size_t count = 1;  // its lines
  bool comment = false;
  bool module = false;  // an entry of this module
};

// The registry's lines as LORD takes them: comments stand alone, every other
// line starts a two-line entry. The scan and the filter both go by this.
std::vector<RegistryItem> registryItems(const std::vector<std::string>& lines) {
  std::vector<RegistryItem> items;
  for (std::size_t i = 0; i < lines.size();) {
    RegistryItem item;
    item.first = i;
    if (isComment(lines[i])) {
      item.comment = true;
    } else {
      item.count = i + 1 < lines.size() ? 2 : 1;
      item.module = isModuleEntry(lines[i], item.count == 2 ? lines[i + 1] : std::string());
    }
    items.push_back(item);
    i += item.count;
  }
  return items;
}

std::vector<std::string> allLines(TextFile& file) {
  std::vector<std::string> lines;
  do lines.push_back(ReadTextLine(file));
  while (!TextEnded(file));
  return lines;
}

}  // namespace

// ---- GLIXCFG.CFG -------------------------------------------------------------

std::optional<ShortText> ReadConfigFile(const ShortText& ownDir) {
  const std::string path = ownDir + "GLIXCFG.CFG";
  if (!FileExists(path)) return std::nullopt;
  TextFile file = ReadTextFile(path);
  return Short(ReadTextLine(file));
}

void WriteConfigFile(const ShortText& ownDir, const ShortText& gameDir) {
  ReplaceFile(ownDir + "GLIXCFG.CFG", ownDir + "GLIXCFG.TMP", TextLinesBytes({gameDir}));
}

// ---- 3RDPARTY.DAT --------------------------------------------------------------

bool ScanRegistry(const ShortText& gameDir, AppendFile& registry) {
  registry = OpenForAppend(gameDir + "3RDPARTY.DAT");
  const std::vector<std::string> lines = allLines(registry.file);
  int entries = 0;
  for (const RegistryItem& item : registryItems(lines)) {
    if (item.comment) continue;
    WriteCodesLn(listingLine(++entries, item.count == 2 ? lines[item.first + 1] : std::string()));
    if (item.module) {
      EndPass(registry.file);
      return true;
    }
  }
  return false;
}

void AppendEntry(AppendFile& file, const ShortText& commandLine, const ShortText& displayName) {
  // An entry cut short at the end has an empty display name to LORD; the
  // empty line makes that plain, so that the new entry is read as a pair of
  // its own and not as that entry's name.
  TextFile text = TextFromBytes(file.file.text);
  const std::vector<RegistryItem> items = registryItems(allLines(text));
  if (!file.file.text.empty() && !items.back().comment && items.back().count == 1) AppendLine(file, "");
  WriteCodesLn(Short("  `0Appending Line 1: `%" + commandLine));
  AppendLine(file, commandLine);
  DelayHundredths(AppendLineWait);
  WriteCodesLn(Short("  `0Appending Line 2: `%" + displayName));
  AppendLine(file, displayName);
  CloseAppend(file);
  DelayHundredths(AppendLineWait);
}

bool FilterRegistry(const ShortText& gameDir) {
  TextFile file = LockTextFile(gameDir + "3RDPARTY.DAT");
  const std::vector<std::string> lines = allLines(file);
  std::vector<std::string> kept;
  bool found = false;
  for (const RegistryItem& item : registryItems(lines)) {
    for (std::size_t i = item.first; i < item.first + item.count; ++i) {
      WriteCodesLn(listingLine(static_cast<int>(i + 1), lines[i]));
      if (!item.module)
        kept.push_back(lines[i]);
      else if (i == item.first)
        WriteCodesLn("  `4** `%BINGO!  Found what to delete... `4**");
    }
    found = found || item.module;
  }
  // Other modules' lines keep their bytes; a registry without the module is
  // not touched at all.
  if (found)
    ReplaceText(file, gameDir + "3RDPARTY.HOL", TextLinesBytes(kept));
  else
    EndPass(file);
  return found;
}
