// Start-up, the main menu with its check-mark selector, and the orderly end.
#include "app/menu.h"

#include <cstdint>

#include "app/install.h"
#include "app/state.h"
#include "app/uninstall.h"
#include "output/writer.h"
#include "platform/ascii.h"
#include "platform/console.h"
#include "platform/dos_keys.h"
#include "platform/process.h"
#include "platform/screen.h"

namespace {

constexpr std::uint8_t CheckMark = 251;  // the square-root glyph of code page 437


void eraseMark() {
  ConsoleWrite(std::uint8_t{8});
  ConsoleWrite(std::uint8_t{' '});
}

char upperKey(int key) { return AsciiUpper(static_cast<char>(key)); }

[[noreturn]] void shutDown() {
  CursorUnderline();
  WriteCodes("`r0`c");
  RestoreScreen();
  EndProgram(0, EndKind::Restored);
}

}  // namespace

void DrawMenu() {
  WriteCodesLn("`r0`c              `2-=-=-=-=`%T`@he `%Q`@uarn `%G`@lix`% V1.0`2=-=-=-=-");
  WriteCodesLn("");
  WriteCodesLn("  `2(`0I`2)nstall `%T`@he `%Q`@uarn `%G`@lix`2 to LORD's I G M Section");
  WriteCodesLn("  (`0U`2)ninstall `%T`@he `%Q`@uarn `%G`@lix`2 from LORD's I G M Section");
  WriteCodesLn("  (`0Q`2)uit To Dos");
  WriteCodesLn("");
  WriteCodesLn(Short("  `0Current Directory is `%" + OwnDir + "`0."));
}

ShortText DirectoryOfProgram(const std::string& programPath, char separator, const std::string& workingDir) {
  const PathParts parts = SplitPath(programPath, separator);
  return parts.dir.empty() ? workingDir : parts.dir;
}

ShortText OwnDirectory() { return DirectoryOfProgram(ProgramPath(), PathSeparator(), WorkingDirectory()); }

char ChooseHotkey(const ShortText& keys, int column, int row, int start) {
  if (start != 0) MenuIndex = static_cast<std::int16_t>(start);
  if (keys.empty()) return KeyEscape;  // nothing to choose from: as if Esc was pressed
  const int options = static_cast<int>(keys.size());
  for (;;) {
    MoveCursor(column, row - 1 + MenuIndex);
    ConsoleWrite(CheckMark);
    for (;;) {
      char key = upperKey(NextKey());
      if (key == 0) {
        key = upperKey(NextKey());
        if (key == ScanUp) {  // Up, "H": the first option wraps to the last
          if (MenuIndex == 1) MenuIndex = static_cast<std::int16_t>(options + 1);
          --MenuIndex;
          eraseMark();
          break;
        }
        if (key == ScanDown) {  // Down, "P": the last option wraps to the first
          if (MenuIndex == options) MenuIndex = 0;
          ++MenuIndex;
          eraseMark();
          break;
        }
        // Any other scan code counts as the character with that code, as
        // under DOS: PgUp ("I") and Alt-F2 ("i") choose Install, Shift-F2
        // ("U") and Ctrl-End ("u") Uninstall, PgDn ("Q") and Alt-F10 ("q")
        // Quit, and Alt-D (a space) the marked option.
      }
      char result = 0;
      if (key == KeyEscape)
        result = KeyEscape;
      else if (keys.find(key) != ShortText::npos)
        result = key;
      else if (key == ' ' || key == KeyEnter)
        result = keys[static_cast<std::size_t>(MenuIndex - 1)];
      else
        continue;
      eraseMark();
      return result;
    }
  }
}

void RunProgram() {
  AllocateSnapshot();
  ConsoleStart();
  WriteCodesLn("loading..");
  SaveScreen();
  OwnDir = OwnDirectory();
  for (;;) {
    CursorHidden();
    DrawMenu();
    MenuKey = ChooseHotkey("IUQ", 1, 5, 0);
    if (MenuKey == 'U') {
      UninstallModule();
    } else if (MenuKey == 'I') {
      if (InstallModule() == MenuOutcome::LeaveProgram) break;
    } else if (MenuKey == 'Q') {
      break;
    }
  }
  shutDown();
}
