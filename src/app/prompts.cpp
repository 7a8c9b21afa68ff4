// The procedures' shared start, directory prompt and notices.
#include "app/prompts.h"

#include "app/command_line.h"
#include "app/menu.h"
#include "app/registry.h"
#include "input/editor.h"
#include "input/pause.h"
#include "output/writer.h"
#include "platform/console.h"
#include "platform/cp437.h"
#include "platform/files.h"
#include "platform/process.h"

namespace {

// The directory field: where the cursor stands after "  Directory :", wide
// enough for 60 characters, white on blue.
constexpr int FieldAtCursor = 0;
constexpr int DirectoryFieldWidth = 60;
constexpr int DirectoryFieldBackground = 1;   // blue
constexpr int DirectoryFieldForeground = 15;  // white

}  // namespace

void StartProcedure(RunState& run) {
  MoveCursor(1, MenuLastRow + 1);
  CloseDirectory(run.LordDir);
  const std::optional<RememberedDirectory> remembered = ReadConfigFile(run.ModuleDir);
  run.GameDir = remembered ? remembered->dir : DefaultGameDir;
  run.GameDirBelieved = !remembered || remembered->believed;
}

bool OpenLordDirectory(RunState& run) {
  CloseDirectory(run.LordDir);
  const int error = OpenDirectory(Cp437ToSystemName(run.GameDir), run.GameDir, run.LordDir);
  if (error == 0) return true;
  // Missing, not a directory, or not the operator's to search: not there.
  if (error == 2 || error == 3 || error == 5) return false;
  FatalIoError(error, "open of " + (run.GameDir.empty() ? std::string(".") : run.GameDir));
}

bool AskForDirectory(RunState& run, const ShortText& shownName, const ShortText& testedName) {
  WriteCodesLn("");
  WriteCodesLn("  `0Please specify which directory " + shownName + " is in.");
  WriteCodes("  Directory :");
  const ShortText typed = EditField(FieldAtCursor, FieldAtCursor, DirectoryFieldWidth, DirectoryFieldBackground,
                                    DirectoryFieldForeground, run.GameDir, run.InsertMode);
  run.GameDir = TypedDirectory(typed, FileNamesIgnoreCase(), PathSeparator());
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

void Notice(std::initializer_list<ShortText> lines) {
  for (const ShortText& line : lines) WriteCodesLn(line);
  PauseMore();
}
