// The colour-code writer: backtick codes, tabs, clears and plain characters.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "output/writer.h"
#include "support/memory_console.h"

namespace {

using ::testing::HasSubstr;
using ::testing::Not;

std::uint8_t Attr(int foreground, int background, bool blink = false) {
  return static_cast<std::uint8_t>((blink ? 0x80 : 0) | (background << 4) | foreground);
}

// Every code character of the table after a blue background: the x behind
// it shows in the code's colour, and neither code character is shown.
TEST(WriteCodes, ForegroundCodeTable) {
  struct Case {
    char code;
    std::uint8_t attr;
  } cases[] = {
      {'1', Attr(1, 1)},
      {'2', Attr(2, 1)},
      {'3', Attr(3, 1)},
      {'4', Attr(4, 1)},
      {'5', Attr(5, 1)},
      {'6', Attr(6, 1)},
      {'7', Attr(7, 1)},
      {'8', Attr(8, 1)},
      {'9', Attr(9, 1)},
      {'0', Attr(10, 1)},
      {'!', Attr(11, 1)},
      {'@', Attr(9, 1)},  // light blue like "9": no code gives 12
      {'#', Attr(13, 1)},
      {'$', Attr(14, 1)},
      {'%', Attr(15, 1)},
      {'b', Attr(4, 1, true)},
      // Not codes: the colour in force stays, both characters vanish.
      {'B', Attr(6, 1)},
      {'R', Attr(6, 1)},
      {'Z', Attr(6, 1)},
      {'`', Attr(6, 1)},
      {'a', Attr(6, 1)},
      {' ', Attr(6, 1)},
  };
  for (const auto& c : cases) {
    StartMemoryConsole();
    WriteCodes("`r1`6");
    WriteCodes(std::string("`") + c.code + "x");
    EXPECT_EQ(RowText(1).substr(0, 2), "x ") << c.code;
    EXPECT_EQ(CellAttr(1, 1), c.attr) << c.code;
  }
}

TEST(WriteCodes, BackgroundCodeTable) {
  struct Case {
    std::string text;
    std::string shown;
    std::uint8_t attr;
  } cases[] = {
      {"`r0A", "A", Attr(14, 0)},  {"`r1A", "A", Attr(14, 1)},
      {"`r7A", "A", Attr(14, 7)},  {"`r8A", "A", Attr(14, 0)},    // 8 shows as black, like "0"
      {"`r9A", "A", Attr(14, 3)},                                 // not a background: nothing changes
      {"`rxA", "A", Attr(14, 3)},  {"`r`2x", "2x", Attr(14, 3)},  // the second backtick is the background character
      {"ab`r", "ab", Attr(14, 3)},                                // "`r" at the end changes nothing
  };
  for (const auto& c : cases) {
    StartMemoryConsole();
    WriteCodes("`$`r3");
    WriteCodes(c.text);
    EXPECT_EQ(RowText(1).substr(0, c.shown.size() + 1), c.shown + " ") << c.text;
    EXPECT_EQ(CellAttr(1, 1), c.attr) << c.text;
    EXPECT_EQ(CursorColumn(), static_cast<int>(c.shown.size()) + 1) << c.text;
  }
}

TEST(WriteCodes, BlinkingAndColoursCarryOver) {
  StartMemoryConsole();
  WriteCodes("`r2`bx`4y");  // a foreground code turns blinking off
  EXPECT_EQ(CellAttr(1, 1), Attr(4, 2, true));
  EXPECT_EQ(CellAttr(2, 1), Attr(4, 2));

  StartMemoryConsole();
  WriteCodes("`b");
  WriteCodes("`r5x");  // a background code keeps foreground and blinking
  EXPECT_EQ(CellAttr(1, 1), Attr(4, 5, true));

  StartMemoryConsole();
  WriteCodes("`4");
  WriteCodes("x");  // colours stay in force between calls
  EXPECT_EQ(CellAttr(1, 1), Attr(4, 0));
}

TEST(WriteCodes, TrailingAndDoubledBackticks) {
  struct Case {
    std::string text;
    std::string shown;
  } cases[] = {
      {"abc`", "abc"},
      {"``x", "x"},
      {"`", ""},
      {"", ""},
  };
  for (const auto& c : cases) {
    StartMemoryConsole();
    WriteCodes(c.text);
    EXPECT_EQ(MemoryConsoleLog(), c.shown) << c.text;
    EXPECT_EQ(CursorColumn(), static_cast<int>(c.shown.size()) + 1) << c.text;
  }

  StartMemoryConsole();
  WriteCodesLn("");
  EXPECT_EQ(MemoryConsoleLog(), "\r\n");
}

// Control characters reach the console, which acts on them; other bytes are
// shown as glyphs.
TEST(WriteCodes, PlainCharactersGoToTheConsole) {
  StartMemoryConsole();
  WriteCodes("ab\bc\x07\r\nd\x01\xfb");
  EXPECT_EQ(RowText(1).substr(0, 3), "ac ");
  EXPECT_EQ(RowText(2).substr(0, 4), "d\x01\xfb ");
  EXPECT_EQ(CursorColumn(), 4);
  EXPECT_EQ(CursorRow(), 2);
}

TEST(WriteCodes, TabGoesToTheNextMultipleOfEight) {
  struct Case {
    int startColumn;
    int column, row;
  } cases[] = {
      {1, 8, 1},  {2, 8, 1},   {7, 8, 1},   {8, 16, 1},
      {9, 16, 1}, {72, 80, 1}, {79, 80, 1}, {80, 8, 2},  // fills column 80, wraps, and seven more spaces follow
  };
  for (const auto& c : cases) {
    StartMemoryConsole();
    for (auto& cell : Screen.cells[0]) cell.ch = '.';
    for (auto& cell : Screen.cells[1]) cell.ch = '.';
    MoveCursor(c.startColumn, 1);
    WriteCodes("\t");
    EXPECT_EQ(CursorColumn(), c.column) << c.startColumn;
    EXPECT_EQ(CursorRow(), c.row) << c.startColumn;
    // Only spaces were written, from the start column on.
    const std::string written = MemoryConsoleLog();
    EXPECT_EQ(written, std::string(written.size(), ' ')) << c.startColumn;
    EXPECT_EQ(RowText(1)[c.startColumn - 1], ' ') << c.startColumn;
    if (c.startColumn > 1) {
      EXPECT_EQ(RowText(1)[c.startColumn - 2], '.') << c.startColumn;
    }
  }
}

TEST(WriteCodes, ClearCodeAndFormFeed) {
  struct Case {
    std::string text;
    int column, row;
  } cases[] = {
      {"`r4`cX", 2, 3}, {"`r4`CX", 2, 3}, {"`r4\fX", 2, 1},  // no empty lines after a form feed
  };
  for (const auto& c : cases) {
    StartMemoryConsole();
    for (auto& row : Screen.cells)
      for (auto& cell : row) cell.ch = '.';
    MoveCursor(30, 10);
    WriteCodes(c.text);
    EXPECT_EQ(CursorColumn(), c.column) << c.text;
    EXPECT_EQ(CursorRow(), c.row) << c.text;
    // Blanked in the colours in force, the X where the next text starts.
    std::string dump = ScreenDump();
    EXPECT_THAT(dump, Not(HasSubstr("."))) << dump;
    EXPECT_EQ(RowText(c.row)[0], 'X') << c.text;
    EXPECT_EQ(CellAttr(80, 25), Attr(7, 4)) << c.text;
  }
}

// The menu title: the 14 spaces keep the foreground that was in force, the
// words alternate white capitals and light blue rests, all on black.
TEST(WriteCodes, MenuTitle) {
  StartMemoryConsole();
  WriteCodes("`6`r5");
  WriteCodesLn("`r0`c              `2-=-=-=-=`%T`@he `%Q`@uarn `%G`@lix`% V1.0`2=-=-=-=-");
  EXPECT_EQ(RowText(3).substr(0, 50), "              -=-=-=-=The Quarn Glix V1.0=-=-=-=- ");
  EXPECT_EQ(ScreenDump().substr(0, 2), "\n\n");  // rows 1 and 2 empty
  struct Span {
    int first, last;
    std::uint8_t attr;
  } spans[] = {
      {1, 14, Attr(6, 0)},  {15, 22, Attr(2, 0)},  {23, 23, Attr(15, 0)}, {24, 26, Attr(9, 0)},  {27, 27, Attr(15, 0)},
      {28, 32, Attr(9, 0)}, {33, 33, Attr(15, 0)}, {34, 36, Attr(9, 0)},  {37, 41, Attr(15, 0)}, {42, 49, Attr(2, 0)},
  };
  for (const auto& s : spans)
    for (int column = s.first; column <= s.last; ++column) EXPECT_EQ(CellAttr(column, 3), s.attr) << column;
  EXPECT_EQ(CursorColumn(), 1);
  EXPECT_EQ(CursorRow(), 4);
  EXPECT_EQ(TextAttribute, Attr(2, 0));  // green stays for the next text
}

TEST(StripCodes, DropsEveryBacktickWithItsCharacter) {
  struct Case {
    ShortText text;
    ShortText stripped;
  } cases[] = {
      {"`bBAD`2!", "BAD!"}, {"plain", "plain"}, {"``x", "x"},
      {"ab`", "ab"},        {"`", ""},          {"`r1blue", "1blue"},  // only the backtick and one character go
      {"a```b", "a"},       {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(StripCodes(c.text), c.stripped) << c.text;
}

}  // namespace
