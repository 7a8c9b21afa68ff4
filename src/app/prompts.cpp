// The procedures' shared start, directory prompt and notices.
#include "app/prompts.h"

#include <vector>

#include "app/entry.h"
#include "app/menu.h"
#include "app/registry.h"
#include "console/console.h"
#include "files/directory.h"
#include "files/files.h"
#include "files/probes.h"
#include "input/editor.h"
#include "input/pause.h"
#include "output/writer.h"
#include "system/paths.h"
#include "system/process.h"
#include "text/cp437.h"
#include "text/dos_numbers.h"
#include "text/wrap.h"

namespace {

// The directory field: where the cursor stands after "  Directory :", white
// on blue.
constexpr int FieldAtCursor = 0;
constexpr int DirectoryFieldBackground = 1;   // blue
constexpr int DirectoryFieldForeground = 15;  // white

}  // namespace

namespace {

// The module's parent directory, as a text relative to the module's.
ShortText parentDirectory() { return ShortText("..") + PathSeparator(); }

// Opens a directory text as the module's directory's, a climbing one up
// the way the program was started through. 0 or the DOS error number.
int openFromModule(const RunState& run, const std::string& text, const std::string& shown, Directory& dir,
                   ClimbTaken& taken) {
  return OpenClimbing(run.StartedDir, run.ModuleDir, text, shown, dir, taken);
}
int openFromModule(const RunState& run, const std::string& text, const std::string& shown, Directory& dir) {
  ClimbTaken taken;
  return openFromModule(run, text, shown, dir, taken);
}

// Without GLIXCFG.CFG: the module's parent where LORD.EXE is there (the
// layout the guide recommends), else where LORD is on a DOS-minded system's
// disk, or the parent again.
ShortText proposedDirectory(const RunState& run) {
  Directory parent;
  const ShortText up = parentDirectory();
  if (openFromModule(run, Cp437ToSystemName(up), up, parent) == 0) {
    const bool lordThere = FileExists(parent, "LORD.EXE");
    CloseDirectory(parent);
    if (lordThere) return up;
  }
  return PathSeparator() == '\\' ? DefaultGameDir : up;
}

// A leading "~" or "~/" is the running user's home directory.
ShortText expandedHome(const ShortText& dir) {
  if (dir.empty() || dir[0] != '~' || (dir.size() > 1 && dir[1] != '/')) return dir;
  const std::string home = HomeDirectory();
  if (home.empty()) return dir;
  return Short(SystemNameToCp437(home) + dir.substr(dir.size() > 1 ? 2 : 1));
}

}  // namespace

int OpenClimbing(const std::string& named, const DirectoryView& held, const std::string& text, const std::string& shown,
                 Directory& dir, ClimbTaken& taken) {
  taken = {};
  const char separator = PathSeparator();
  const auto separates = [&](char ch) { return ch == separator || (separator == '\\' && ch == '/'); };
  // The parent steps the text starts with, and what follows them.
  std::string rest = text, up;
  while (rest.rfind("..", 0) == 0 && (rest.size() == 2 || separates(rest[2]))) {
    up += std::string("..") + separator;
    std::size_t next = 2;
    while (next < rest.size() && separates(rest[next])) ++next;
    rest.erase(0, next);
  }
  if (up.empty() || named.empty()) return OpenDirectoryFrom(held, text, shown, dir);
  // As many of named's last steps as the text climbs: the way from the
  // directory the climb reaches back down to held.
  std::string top = named, way;
  for (std::size_t steps = up.size() / 3; steps > 0; --steps) {
    // A relative path's first step is the working directory's: above it,
    // as above the root, nothing is named.
    if (top.empty()) return OpenDirectoryFrom(held, text, shown, dir);
    const PathParts parts = SplitPath(top.substr(0, top.size() - 1));
    if (parts.name.empty() || parts.name == "." || parts.name == ".." ||
        (separator == '\\' && parts.name.find(':') != std::string::npos))  // a drive: its root
      return OpenDirectoryFrom(held, text, shown, dir);
    way = parts.name + separator + way;
    top = parts.dir;
  }
  // Where the same steps go from held itself: up its full path, which the
  // system gives with every link resolved.
  const auto physicalParent = [&] {
    std::string full;
    if (!DirectoryFullPath(held, full)) return std::string();
    for (std::size_t steps = up.size() / 3; steps > 0 && full.size() > 1; --steps) {
      const PathParts parts = SplitPath(full.substr(0, full.size() - 1));
      if (parts.dir.empty()) break;
      full = parts.dir;
    }
    return full;
  };
  taken.named = named;
  Directory reached;
  if (OpenDirectory(top, SystemNameToCp437(top), reached) == 0) {
    if (LeadsTo(reached, way, held)) {
      taken.throughNamed = true;
      const int error = OpenDirectoryFrom(reached, rest, shown, dir);
      if (error == 0) {
        DirectoryFullPath(reached, taken.arrived);
        taken.physical = physicalParent();
      }
      CloseDirectory(reached);
      return error;
    }
    CloseDirectory(reached);
  }
  const int error = OpenDirectoryFrom(held, text, shown, dir);
  if (error == 0) taken.arrived = taken.physical = physicalParent();
  return error;
}

void StartProcedure(RunState& run) {
  MoveCursor(1, MenuLastRow + 1);
  TakeRememberedDirectory(run);
}

void TakeRememberedDirectory(RunState& run) {
  CloseDirectory(run.LordDir);
  const std::optional<RememberedDirectory> remembered = ReadConfigFile(run.ModuleDir);
  run.GameDir = remembered ? remembered->dir : proposedDirectory(run);
  run.GameDirBelieved = !remembered || remembered->believed;
  run.GameDirRemembered = remembered && remembered->believed;
}

bool OpenLordDirectory(RunState& run) {
  CloseDirectory(run.LordDir);
  // A relative directory is the module's directory's, wherever the program
  // was started from.
  const int error =
      openFromModule(run, Cp437ToSystemName(expandedHome(run.GameDir)), run.GameDir, run.LordDir, run.LordClimb);
  if (error == 0) return true;
  // Missing, not a directory, or not the operator's to search: not there.
  if (error == DosFileNotFound || error == DosPathNotFound || error == DosAccessDenied) return false;
  FileOperationFailed(error, "open of " + (run.GameDir.empty() ? std::string(".") : run.GameDir));
}

DirectoryToKeep DirectoryToRemember(const RunState& run, const std::optional<ShortText>& given) {
  std::string full, module;
  // Without a text of its own, only the full path can be kept: a system
  // that cannot tell it has failed, and is reported so.
  if (!given) full = DirectoryFullPathOrFail(run.LordDir);
  const bool fullKnown = !given || DirectoryFullPath(run.LordDir, full);
  std::vector<std::string> forms;  // the system's bytes, in the order tried
  if (given) forms.push_back(Cp437ToSystemName(expandedHome(*given)));
  if (fullKnown) {
    forms.push_back(full);
    const std::string way = DirectoryFullPath(run.ModuleDir, module)
                                ? RelativeDirectory(module, full, PathSeparator(), FileNamesIgnoreCase())
                                : "";
    if (!way.empty()) forms.push_back(way);
  }
  DirectoryToKeep kept;
  kept.fit = fullKnown && !SystemNameRoundTrips(full) ? DirectoryFit::NameLost : DirectoryFit::TooLong;
  for (std::size_t i = 0; i < forms.size(); ++i) {
    const std::string& form = forms[i];
    if (!SystemNameRoundTrips(form)) continue;
    const std::string text = TypedDirectory(SystemNameToCp437(form), FileNamesIgnoreCase(), PathSeparator());
    if (text.size() > static_cast<std::size_t>(DirectoryFieldWidth)) continue;
    // Opened as the next run opens it, from the module's directory. The
    // given text was opened so a moment ago: its failure now is the
    // system's, never a reason to keep another text.
    const bool givenForm = given && i == 0;
    Directory again;
    const int error = OpenDirectoryFrom(run.ModuleDir, Cp437ToSystemName(expandedHome(text)), text, again);
    if (error != 0 && givenForm) FileOperationFailed(error, "open of " + (text.empty() ? std::string(".") : text));
    if (error != 0) continue;
    std::string where;
    const bool told = !fullKnown || DirectoryFullPath(again, where);
    CloseDirectory(again);
    if (!told && givenForm) FileOperationFailed(DosPathNotFound, "open of " + (text.empty() ? std::string(".") : text));
    if (!fullKnown || (told && where == full)) return {text, DirectoryFit::Fits};
  }
  return kept;
}

bool AskForDirectory(RunState& run, const ShortText& shownName, const ShortText& testedName) {
  WriteCodesLn("");
  WriteCodesLn("  `0Please specify which directory " + shownName + " is in.");
  WriteCodes("  Directory :");
  const ShortText typed = EditField(FieldAtCursor, FieldAtCursor, DirectoryFieldWidth, DirectoryFieldBackground,
                                    DirectoryFieldForeground, run.GameDir, run.InsertMode);
  // Kept with the home directory spelt out, so that the line means the
  // same LORD whoever runs the program next.
  run.GameDir = TypedDirectory(expandedHome(typed), FileNamesIgnoreCase(), PathSeparator());
  run.GameDirRemembered = false;
  WriteCodesLn("");
  WriteCodes("  `2That path is.");
  ProgressDots();
  if (OpenLordDirectory(run) && FileExists(run.LordDir, testedName)) return true;
  WriteCodesLn("`bBAD`2!");
  WriteCodesLn("");
  WriteCodesLn("  `0Er, sorry.  " + shownName + " isn't in there.  Try again please.");
  return false;
}

void ShowVerified() {
  WriteCodesLn("`%VERIFIED`2!");
  WriteCodesLn("");
}

void ShowExamination() {
  WriteCodes("  `0Examining 3RDPARTY.DAT file.");
  ProgressDots(2);
  WriteCodesLn("");
  WriteCodesLn("");
}

void WriteNoticeLn(const std::string& text) {
  if (StripCodes(text).size() <= LineWidth && text.size() <= ShortTextMax) return WriteCodesLn(text);
  for (const std::string& line : WrappedLines(text, LineWidth, true)) WriteCodesLn(Short(line));
}

void Notice(std::initializer_list<std::string> lines) {
  for (const std::string& line : lines) WriteNoticeLn(line);
  PauseMore();
}

void PermissionNotice(const std::string& what, const ShortText& consequence) {
  Notice({"  `4HOLD IT!", "", "  `%" + RunningUserName() + " `0may not write " + what + ".", "  " + consequence,
          "  Run glixcfg as the owner of those files (see \"Permissions\" in", "  GLIXCFG.TXT).", ""});
}
