// LORD's module registry 3RDPARTY.DAT: the install's listing scan, the
// append of the module's entry and the uninstall's filter; and the
// installer's one-line GLIXCFG.CFG.
#include "app/registry.h"

#include <string>
#include <vector>

#include "app/state.h"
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

// For every line, whether the scan takes it as the command line of an entry
// of the module: comments stand alone, every other line starts a two-line
// entry.
std::vector<bool> moduleCommandLines(const std::vector<std::string>& lines) {
  std::vector<bool> marks(lines.size(), false);
  for (std::size_t i = 0; i < lines.size();) {
    if (isComment(lines[i])) {
      ++i;
      continue;
    }
    const std::string name = i + 1 < lines.size() ? lines[i + 1] : std::string();
    marks[i] = isModuleEntry(lines[i], name);
    i += 2;
  }
  return marks;
}

}  // namespace

// ---- GLIXCFG.CFG -------------------------------------------------------------

void ReadConfigFile() {
  const std::string path = OwnDir + "GLIXCFG.CFG";
  if (!FileExists(path)) return;
  TextFile file = ReadTextFile(path);
  GameDir = Short(ReadTextLine(file));
}

void WriteConfigFile() { ReplaceFile(OwnDir + "GLIXCFG.CFG", OwnDir + "GLIXCFG.TMP", TextLinesBytes({GameDir})); }

// ---- 3RDPARTY.DAT --------------------------------------------------------------

bool ScanRegistry() {
  TextFile file = ReadTextFile(GameDir + "3RDPARTY.DAT");
  int entries = 0;
  do {
    const std::string commandLine = ReadTextLine(file);
    if (isComment(commandLine)) continue;
    const std::string displayName = ReadTextLine(file);
    WriteCodesLn(listingLine(++entries, displayName));
    if (isModuleEntry(commandLine, displayName)) return true;
  } while (!TextEnded(file));
  return false;
}

void AppendEntry(const ShortText& commandLine, const ShortText& displayName) {
  AppendFile file = OpenForAppend(GameDir + "3rdparty.dat");
  WriteCodesLn(Short("  `0Appending Line 1: `%" + commandLine));
  AppendLine(file, commandLine);
  DelayHundredths(20);
  WriteCodesLn(Short("  `0Appending Line 2: `%" + displayName));
  AppendLine(file, displayName);
  CloseAppend(file);
  DelayHundredths(20);
}

bool FilterRegistry() {
  TextFile file = ReadTextFile(GameDir + "3RDPARTY.DAT");
  std::vector<std::string> lines;
  do lines.push_back(ReadTextLine(file));
  while (!TextEnded(file));

  const std::vector<bool> moduleEntries = moduleCommandLines(lines);
  std::vector<std::string> kept;
  bool found = false;
  bool skipNext = false;  // the display name after a dropped command line
  for (std::size_t i = 0; i < lines.size(); ++i) {
    WriteCodesLn(listingLine(static_cast<int>(i + 1), lines[i]));
    if (namesModuleProgram(lines[i]) || moduleEntries[i]) {
      WriteCodesLn("  `4** `%BINGO!  Found what to delete... `4**");
      found = true;
      skipNext = true;
    } else {
      if (!skipNext) kept.push_back(lines[i]);
      skipNext = false;
    }
  }
  // Other modules' lines keep their bytes; a registry without the module is
  // not touched at all.
  if (found) ReplaceFile(GameDir + "3RDPARTY.DAT", GameDir + "3RDPARTY.HOL", TextLinesBytes(kept));
  return found;
}
