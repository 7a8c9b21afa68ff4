// The main menu, its check-mark selector and the program's own directory.
#include <gtest/gtest.h>

#include <cerrno>

#include <cstdlib>
#include <filesystem>
#include <optional>
#ifndef _WIN32
#include <sys/wait.h>
#include <unistd.h>
#endif

#include "app/menu.h"
#include "app/registry.h"
#include "app/state.h"
#include "console/snapshot.h"
#include "files/directory.h"
#include "support/file_fixtures.h"
#include "support/memory_console.h"
#include "system/paths.h"
#include "system/process.h"
#include "text/cp437.h"

namespace {

constexpr char Mark = static_cast<char>(251);

// Draws three option rows and runs the selector on them.
char Choose(std::int16_t& menuIndex, const std::string& keys, int start = 0) {
  QueueKeys(keys);
  return ChooseHotkey("IUQ", 1, MenuOptionsRow, start, menuIndex);
}

TEST(ChooseHotkey, KeysAndResults) {
  struct Case {
    const char* name;
    std::string keys;
    char result;
    int indexAfter;
  } cases[] = {
      {"hotkey", "I", 'I', 1},
      {"lower-case hotkey", "u", 'U', 1},
      {"Enter takes the marked option", "\r", 'I', 1},
      {"space takes the marked option", " ", 'I', 1},
      {"Down then Enter", KeyDown + "\r", 'U', 2},
      {"Up wraps to the last", KeyUp + "\r", 'Q', 3},
      {"Down on the last wraps to the first", KeyDown + KeyDown + KeyDown + " ", 'I', 1},
      {"PgUp is Install by its scan code", KeyPgUp, 'I', 1},
      {"PgDn is Quit by its scan code", KeyPgDn, 'Q', 1},
      {"Esc", "\x1b", 27, 1},
      {"other keys are ignored", "X" + KeyF1 + "5q", 'Q', 1},
      // Other scan codes count as the characters with those codes.
      {"Alt-F2 is Install (\"i\")", Extended(ScanAltF1 + 1), 'I', 1},
      {"Shift-F2 is Uninstall (\"U\")", Extended(ScanShiftF1 + 1), 'U', 1},
      {"Ctrl-End is Uninstall (\"u\")", Extended(ScanCtrlEnd), 'U', 1},
      {"Alt-F10 is Quit (\"q\")", Extended(ScanAltF1 + 9), 'Q', 1},
      {"Alt-D is a space: the marked option", KeyDown + Extended(AltScan('d')), 'U', 2},
      // Scan codes are upper-cased as characters before Up and Down are told.
      {"Alt-F1 (\"h\") is Up", Extended(ScanAltF1) + "\r", 'Q', 3},
      {"Alt-F9 (\"p\") is Down", Extended(ScanAltF1 + 8) + "\r", 'U', 2},
      {"Alt-Q, Alt-I, Alt-U, keypad 5 and F12 choose nothing",
       Extended(AltScan('q')) + Extended(AltScan('i')) + Extended(AltScan('u')) + Extended(ScanKeypad5) +
           Extended(ScanF12) + "q",
       'Q', 1},
  };
  for (const auto& c : cases) {
    StartMemoryConsole();
    RunState run;
    EXPECT_EQ(Choose(run.MenuIndex, c.keys), c.result) << c.name;
    EXPECT_EQ(run.MenuIndex, c.indexAfter) << c.name;
    EXPECT_EQ(QueuedKeyCount(), 0) << c.name;
  }
}

TEST(ChooseHotkey, MarkMovesAndIsErasedAtTheEnd) {
  StartMemoryConsole();
  RunState run;
  // Run until the keys run out while the mark stands on the second option.
  EXPECT_EQ(ExitCodeOf([&] { Choose(run.MenuIndex, KeyDown); }), ExitInputEnded);
  EXPECT_NE(RowText(5)[0], Mark);
  EXPECT_EQ(RowText(6)[0], Mark);

  StartMemoryConsole();
  run = RunState{};
  EXPECT_EQ(Choose(run.MenuIndex, "U"), 'U');
  EXPECT_EQ(RowText(5)[0], ' ');
  EXPECT_EQ(CursorColumn(), 2);
  EXPECT_EQ(CursorRow(), 5);
}

TEST(ChooseHotkey, HotkeyKeepsTheRememberedMark) {
  StartMemoryConsole();
  RunState run;
  EXPECT_EQ(Choose(run.MenuIndex, KeyDown + "q"), 'Q');
  EXPECT_EQ(run.MenuIndex, 2);
  EXPECT_EQ(Choose(run.MenuIndex, "\r"), 'U');    // the mark is still on the second option
  EXPECT_EQ(Choose(run.MenuIndex, " ", 3), 'Q');  // a start position moves it first
}

// The whole start-up, the menu and Quit.
TEST(MainMenu, DrawsTheMenuAndQuitRestoresTheScreen) {
  StartMemoryConsole();
  QueueKeys("Q");
  // Capture the menu just before Quit by running until the keys run out.
  EXPECT_EQ(ExitCodeOf(RunProgram), 0);
  // After Quit the screen is the one saved at start: "loading.." and the
  // cursor below it, with the normal cursor shape.
  EXPECT_EQ(ScreenDump().substr(0, 10), "loading..\n");
  EXPECT_EQ(CursorRow(), 2);
  EXPECT_EQ(CursorColumn(), 1);
  EXPECT_EQ(Screen.shape, CursorShape::Underline);
}

TEST(MainMenu, TextsAndColours) {
  StartMemoryConsole();
  EXPECT_EQ(ExitCodeOf(RunProgram), ExitInputEnded);  // no keys: stops at the selector
  const std::string title = "              -=-=-=-=The Quarn Glix V1.0=-=-=-=-";
  EXPECT_EQ(RowText(3).substr(0, title.size()), title);
  EXPECT_EQ(RowText(5).substr(0, 50), std::string(1, Mark) + " (I)nstall The Quarn Glix to LORD's I G M Section");
  EXPECT_EQ(RowText(6).substr(0, 54), "  (U)ninstall The Quarn Glix from LORD's I G M Section");
  EXPECT_EQ(RowText(7).substr(0, 17), "  (Q)uit To Dos  ");
  // The module's directory as the system resolves it: the running file's.
  const std::string current = "  Current Directory is " + SystemNameToCp437(SplitPath(ProgramImagePath()).dir) + ".";
  EXPECT_EQ(RowText(MenuLastRow).substr(0, current.size()), current);
  EXPECT_EQ(Screen.shape, CursorShape::Hidden);

  // Colours of the title (worked example): green dashes, white capitals,
  // light blue rest of the words, white version, all on black.
  struct Expect {
    int column, row;
    std::uint8_t attr;
  } expects[] = {{15, 3, 0x02},
                 {22, 3, 0x02},
                 {23, 3, 0x0F},
                 {24, 3, 0x09},
                 {27, 3, 0x0F},
                 {33, 3, 0x0F},
                 {36, 3, 0x09},
                 {37, 3, 0x0F},
                 {41, 3, 0x0F},
                 {42, 3, 0x02},
                 {49, 3, 0x02},
                 // "(I)nstall": green bracket, light green letter
                 {3, 5, 0x02},
                 {4, 5, 0x0A},
                 {5, 5, 0x02},
                 // the directory in white, the full stop in light green
                 {24, 9, 0x0F},
                 {static_cast<int>(current.size()), 9, 0x0A}};
  for (const auto& e : expects) EXPECT_EQ(CellAttr(e.column, e.row), e.attr) << e.column << "," << e.row;
}

TEST(MainMenu, DirectoryLineIsCutTo255Characters) {
  StartMemoryConsole();
  const ShortText ownDir = "/" + std::string(241, 'd') + "/";  // 243 characters
  DrawMenu(ownDir);
  // 27 characters and codes come before the directory: 228 of its
  // characters show, and neither its end nor the full stop.
  std::string shown;
  for (int row = 9; row <= 12; ++row) shown += RowText(row);
  const std::string expected = "  Current Directory is " + ownDir.substr(0, 228);
  EXPECT_EQ(shown.substr(0, expected.size()), expected);
  EXPECT_EQ(shown.find_first_not_of(' ', expected.size()), std::string::npos) << ScreenDump();
}

#ifndef _WIN32
// Set in the child the test below starts: the module's directory as the
// menu must show it.
constexpr const char* ShownDirectory = "GLIX_TEST_SHOWN_MODULE_DIRECTORY";

// The program started through a link in a directory named in Japanese,
// itself reached through another link: the menu shows the directory as the
// system resolves it, with stand-ins for the characters code page 437
// lacks. That text leads to no directory, and still the program finds its
// files there: through the directory it opened.
constexpr int CannotStartAgain = 77;

TEST(ModuleDirectory, ANameCodePage437LacksShowsStandInsAndItsFilesAreStillFound) {
  if (const char* shown = std::getenv(ShownDirectory)) {
    StartMemoryConsole();
    EXPECT_EQ(ExitCodeOf(RunProgram), ExitInputEnded);
    const std::string current = "  Current Directory is " + std::string(shown) + ".";
    EXPECT_EQ(RowText(MenuLastRow).substr(0, current.size()), current) << ScreenDump();
    RunState run;
    OpenModuleDirectory(run);
    EXPECT_EQ(run.OwnDir, shown);
    EXPECT_EQ(run.ProgramName, "glixcfg");
    const std::optional<RememberedDirectory> remembered = ReadConfigFile(run.ModuleDir);
    EXPECT_TRUE(remembered && remembered->dir == "C:\\LORD\\");
    CloseDirectory(run.ModuleDir);
    return;
  }
  TempDir dir;
  const std::string japanese = "\xe6\x97\xa5\xe6\x9c\xac";  // the system's bytes of the name
  std::filesystem::create_directory(dir / japanese);
  WriteBytes(dir / japanese + "/GLIXCFG.CFG", "C:\\LORD\\\r\n");
  std::error_code noLinks;  // where making a link takes privileges
  std::filesystem::create_directory_symlink(dir / japanese, dir / "via", noLinks);
  if (noLinks) GTEST_SKIP() << "no links here";
  std::filesystem::create_symlink(ProgramImagePath(), dir / japanese + "/glixcfg");
  const std::string program = dir / "via/glixcfg";
  const std::string shown = SystemNameToCp437(std::filesystem::canonical(dir.path).string()) + "/\xfe\xfe/";
  const std::string filter =
      "--gtest_filter=" + std::string(::testing::UnitTest::GetInstance()->current_test_suite()->name()) + "." +
      ::testing::UnitTest::GetInstance()->current_test_info()->name();
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    setenv(ShownDirectory, shown.c_str(), 1);
    execl(program.c_str(), program.c_str(), filter.c_str(), static_cast<char*>(nullptr));
    // A program of another machine, run by an emulator the system does not
    // know of, cannot start itself again.
    _exit(errno == ENOEXEC ? CannotStartAgain : 127);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  if (WIFEXITED(status) && WEXITSTATUS(status) == CannotStartAgain)
    GTEST_SKIP() << "this test program cannot start itself again here";
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the child's own report is above: " << status;
}
#endif

}  // namespace
