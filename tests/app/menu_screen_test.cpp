// The main menu as the whole program first draws it: every cell's character
// and colour against tests/fixtures/main_menu.txt.
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <vector>

#include "app/menu.h"
#include "app/state.h"
#include "support/announcement.h"
#include "support/memory_console.h"
#include "system/paths.h"
#include "system/process.h"
#include "text/cp437.h"

namespace {

// The fixture: 25 rows of the screen's characters, a line "--", then 25
// rows of one letter a cell for its colours, and after "--" the legend,
// letter=attribute in hex; "." must be grey on black (07), as the blanks
// cut off the rows' ends are. "<dir>" stands for the module's directory.
struct ScreenText {
  std::string chars, colours;  // rows each ending in a line end
};

const char* const DirMark = "<dir>";

// The screen in the fixture's form, the directory cut down to its mark and
// each row's trailing blanks in the default colours cut off.
ScreenText shownScreen(const std::map<std::uint8_t, char>& letters, const std::string& ownDir) {
  ScreenText shown;
  const std::string dirMark = DirMark;
  for (int row = 1; row <= ScreenRows; ++row) {
    std::vector<std::string> glyphs;
    std::string colours;
    const std::string text = RowText(row);
    const std::size_t dir = ownDir.empty() ? std::string::npos : text.find(ownDir);
    for (int column = 1; column <= ScreenColumns; ++column) {
      const auto at = static_cast<std::size_t>(column - 1);
      const auto letter = letters.find(CellAttr(column, row));
      const char shade = letter == letters.end() ? '?' : letter->second;
      if (dir != std::string::npos && at >= dir && at < dir + ownDir.size()) {
        if (at == dir)
          for (char ch : dirMark) {
            glyphs.emplace_back(1, ch);
            colours += shade;
          }
        continue;
      }
      glyphs.push_back(Cp437ToUtf8(static_cast<std::uint8_t>(text[at])));
      colours += shade;
    }
    while (!glyphs.empty() && glyphs.back() == " " && colours.back() == '.') {
      glyphs.pop_back();
      colours.pop_back();
    }
    for (const std::string& glyph : glyphs) shown.chars += glyph;
    shown.chars += "\n";
    shown.colours += colours + "\n";
  }
  return shown;
}

TEST(MainMenu, WholeScreenMatchesTheFixture) {
  std::istringstream fixture(FixtureBytes("main_menu.txt"));
  ScreenText want;
  std::map<std::uint8_t, char> letters;
  std::string line;
  int part = 0;
  while (std::getline(fixture, line)) {
    if (line == "--") {
      ++part;
      continue;
    }
    if (part == 0) want.chars += line + "\n";
    if (part == 1) want.colours += line + "\n";
    if (part == 2 && line.size() > 2 && line[1] == '=')
      letters[static_cast<std::uint8_t>(std::stoi(line.substr(2), nullptr, 16))] = line[0];
  }
  ASSERT_EQ(part, 2) << "the fixture's three parts";

  StartMemoryConsole();
  EXPECT_EQ(ExitCodeOf(RunProgram), ExitInputEnded);  // no keys: stops at the selector
  // "  Current Directory is " and the full stop after the directory.
  const std::size_t room = ScreenColumns - 24;
  const std::string ownDir = SystemNameToCp437(SplitPath(ProgramImagePath()).dir);
  if (ownDir.size() > room) GTEST_SKIP() << "the module's directory is too long for its row: " << ownDir;
  const ScreenText shown = shownScreen(letters, ownDir);
  EXPECT_EQ(shown.chars, want.chars);
  EXPECT_EQ(shown.colours, want.colours);
}

}  // namespace
