// Start-up, the main menu with its check-mark selector, and the orderly end.
#include "app/menu.h"

#include <cstdint>
#include <iterator>

#include "app/exit_codes.h"
#include "app/install.h"
#include "app/state.h"
#include "app/uninstall.h"
#include "console/console.h"
#include "console/dos_keys.h"
#include "console/snapshot.h"
#include "files/directory.h"
#include "output/ansi.h"
#include "output/writer.h"
#include "runtime/runtime.h"
#include "system/paths.h"
#include "system/process.h"
#include "text/ascii.h"
#include "text/cp437.h"

namespace {

constexpr std::uint8_t CheckMark = 251;  // the square-root glyph of code page 437

void eraseMark() {
  ConsoleWrite(std::uint8_t{8});
  ConsoleWrite(std::uint8_t{' '});
}

char upperKey(int key) { return AsciiUpper(static_cast<char>(key)); }

// The menu below its title: an empty row, the three options, an empty row;
// the row of the current directory follows.
const char* const MenuBody[] = {
    "",
    "  `2(`0I`2)nstall `%T`@he `%Q`@uarn `%G`@lix`2 to LORD's I G M Section",
    "  (`0U`2)ninstall `%T`@he `%Q`@uarn `%G`@lix`2 from LORD's I G M Section",
    "  (`0Q`2)uit To Dos",
    "",
};
constexpr int MenuTitleRow = 3;  // where the clear code leaves the cursor
static_assert(MenuTitleRow + std::size(MenuBody) + 1 == MenuLastRow);
static_assert(MenuTitleRow + 2 == MenuOptionsRow);

// What a key does at the check-mark selector: move the mark, end the choice
// with a result (an option's key, or Esc), or nothing.
enum class HotkeyStep { Ignore, MarkUp, MarkDown, Choose };
struct HotkeyAction {
  HotkeyStep step = HotkeyStep::Ignore;
  char result = 0;
};

// The action of a key read at the selector over keys (one upper-case key per
// option) with the mark on option menuIndex (1-based); for an extended key
// (key 0) scan is its scan code.
HotkeyAction hotkeyActionOf(const ShortText& keys, int menuIndex, int key, int scan) {
  char ch = upperKey(key);
  if (ch == 0) {
    // Scan codes compare upper-cased too, so Alt-F1 ("h") moves up and
    // Alt-F9 ("p") down.
    ch = upperKey(scan);
    if (ch == ScanUp) return {HotkeyStep::MarkUp};
    if (ch == ScanDown) return {HotkeyStep::MarkDown};
    // Any other scan code counts as the character with that code, as under
    // DOS: PgUp ("I") and Alt-F2 ("i") choose Install, Shift-F2 ("U") and
    // Ctrl-End ("u") Uninstall, PgDn ("Q") and Alt-F10 ("q") Quit, and Alt-D
    // (a space) the marked option.
  }
  if (ch == KeyEscape) return {HotkeyStep::Choose, static_cast<char>(KeyEscape)};
  if (keys.find(ch) != ShortText::npos) return {HotkeyStep::Choose, ch};
  if (ch == ' ' || ch == KeyEnter) return {HotkeyStep::Choose, keys[static_cast<std::size_t>(menuIndex - 1)]};
  return {HotkeyStep::Ignore};
}

[[noreturn]] void shutDown() {
  CursorUnderline();
  WriteCodes("`r0`c");
  RestoreScreen();
  EndProgram(0, EndKind::Restored);
}

}  // namespace

void DrawMenu(const ShortText& ownDir) {
  WriteCodesLn("`r0`c              `2-=-=-=-=`%T`@he `%Q`@uarn `%G`@lix`% V1.0`2=-=-=-=-");
  for (const char* line : MenuBody) WriteCodesLn(line);
  WriteCodesLn(Short("  `0Current Directory is `%" + ownDir + "`0."));
}

void OpenModuleDirectory(RunState& run) {
  const PathParts program = SplitPath(ProgramPath());
  run.ProgramName = program.name;
  run.StartedDir = program.dir;
  run.ModuleDir = OpenDirectoryOrFail(program.dir, SystemNameToCp437(program.dir));
  // Shown as the system resolves it: where the handle is.
  std::string full;
  if (DirectoryFullPath(run.ModuleDir, full)) run.ModuleDir.path = SystemNameToCp437(full);
  run.OwnDir = Short(run.ModuleDir.path);
}

char ChooseHotkey(const ShortText& keys, int column, int row, int start, std::int16_t& menuIndex) {
  if (start != 0) menuIndex = static_cast<std::int16_t>(start);
  if (keys.empty()) return KeyEscape;  // nothing to choose from: as if Esc was pressed
  const int options = static_cast<int>(keys.size());
  for (;;) {
    MoveCursor(column, row - 1 + menuIndex);
    ConsoleWrite(CheckMark);
    HotkeyAction action;
    do {
      const int key = NextKey();
      action = hotkeyActionOf(keys, menuIndex, key, key == 0 ? NextKey() : 0);
    } while (action.step == HotkeyStep::Ignore);
    eraseMark();
    switch (action.step) {
      case HotkeyStep::MarkUp:  // the first option wraps to the last
        menuIndex = static_cast<std::int16_t>(menuIndex == 1 ? options : menuIndex - 1);
        break;
      case HotkeyStep::MarkDown:  // the last option wraps to the first
        menuIndex = static_cast<std::int16_t>(menuIndex == options ? 1 : menuIndex + 1);
        break;
      case HotkeyStep::Choose:
      case HotkeyStep::Ignore:
        return action.result;
    }
  }
}

void RunProgram() {
  SetFatalErrorAdvice(DosErrorAdvice);
  AllocateSnapshot();
  ConsoleStart();
  StartEscapeInterpreter();
  WriteCodesLn("loading..");
  SaveScreen();
  ReportOutOfMemory();
  RunState run;
  OpenModuleDirectory(run);
  for (;;) {
    CursorHidden();
    DrawMenu(run.OwnDir);
    const char choice = ChooseHotkey("IUQ", 1, MenuOptionsRow, 0, run.MenuIndex);
    if (choice == 'U') {
      UninstallModule(run);
    } else if (choice == 'I') {
      if (InstallModule(run) == MenuOutcome::LeaveProgram) break;
    } else if (choice == 'Q') {
      break;
    }
  }
  shutDown();
}
