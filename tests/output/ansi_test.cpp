// The ANSI escape interpreter, driven through the writer as texts from
// outside reach it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "output/writer.h"
#include "support/memory_console.h"

namespace {

// Packs the colours the way the console's attribute byte holds them: foreground in bits 0 to 3,
// background in bits 4 to 6, blinking in bit 7. Attr(7, 4) is 0x47 and Attr(4, 0, true) is 0x84.
// The background has to stay within 0 to 7, since 8 shifted by 4 would already set the blinking
// bit.
std::uint8_t Attr(int foreground, int background, bool blink = false) {
  return static_cast<std::uint8_t>((blink ? 0x80 : 0) | (background << 4) | foreground);
}

// A std::string rather than a literal, so that E + "[0m" joins the two.
const std::string E = "\x1b";

// Each case: texts written as separate writer calls from a start position,
// then the cursor, the colours in force and every character that reached
// the console (the bytes written, in order).
struct Case {
  const char* name;
  // Where a text ends matters: an unfinished sequence and a pending bold or blink end with it,
  // while the colours in force, the last foreground and the saved cursor carry over to the next.
  std::vector<std::string> texts;
  // Column first, both counted from 1, which is the reverse of the row;column order inside an H
  // sequence.
  int startColumn, startRow;
  int column, row;
  std::uint8_t attr;
  std::string written;
};

// Starts every case on a fresh console, so that nothing leaks from the case before: "1 at the
// start" expects 8, although the case ahead of it used 32. The state is read only after the last
// text, and a failed EXPECT lets the remaining cases run.
void RunCases(const std::vector<Case>& cases) {
  for (const auto& c : cases) {
    StartMemoryConsole();
    MoveCursor(c.startColumn, c.startRow);
    for (const auto& text : c.texts) WriteCodes(text);
    EXPECT_EQ(CursorColumn(), c.column) << c.name;
    EXPECT_EQ(CursorRow(), c.row) << c.name;
    // Compared as int, because a std::uint8_t would be printed as a character on failure.
    EXPECT_EQ(static_cast<int>(TextAttribute), static_cast<int>(c.attr)) << c.name;
    EXPECT_EQ(MemoryConsoleLog(), c.written) << c.name;
  }
}

// The place of 1 or 5 in a list matters: 1;31 gives 4 + 8 = 12, while 31;1 stays at 4. A list of 1
// alone brightens the last foreground a sequence set, even in an earlier call, so 36 and then 1
// gives 3 + 8 = 11, and with none set 0 + 8 = 8. ANSI counts red as 1 and blue as 4, the console
// the other way round, hence 31 becomes 4 and 34 becomes 1.
TEST(AnsiEscapes, Colours) {
  RunCases({
      {"0 resets to 7 on 0", {"`%`r3", E + "[0m"}, 1, 1, 1, 1, Attr(7, 0), ""},
      {"1;33;44", {E + "[1;33;44m"}, 1, 1, 1, 1, Attr(14, 1), ""},
      {"0;1;5 is 15 not blinking", {"`r2", E + "[0;1;5m"}, 1, 1, 1, 1, Attr(15, 0), ""},
      {"0;5 is 7 blinking", {"`r2", E + "[0;5m"}, 1, 1, 1, 1, Attr(7, 0, true), ""},
      {"0;44 is 7 on 1", {"`%", E + "[0;44m"}, 1, 1, 1, 1, Attr(7, 1), ""},
      {"0;32 keeps no background", {"`r3", E + "[0;32m"}, 1, 1, 1, 1, Attr(2, 0), ""},
      {"1 at the start is dark grey", {E + "[1m"}, 1, 1, 1, 1, Attr(8, 0), ""},
      {"1 after 36 of an earlier call", {E + "[36m", E + "[1m"}, 1, 1, 1, 1, Attr(11, 0), ""},
      {"empty list brightens the last foreground", {E + "[34m", E + "[m"}, 1, 1, 1, 1, Attr(9, 0), ""},
      {"1;31 is light red", {E + "[1;31m"}, 1, 1, 1, 1, Attr(12, 0), ""},
      {"31;1 is red", {E + "[31;1m"}, 1, 1, 1, 1, Attr(4, 0), ""},
      {"5;31 is red blinking", {E + "[5;31m"}, 1, 1, 1, 1, Attr(4, 0, true), ""},
      {"31;5 is red", {E + "[31;5m"}, 1, 1, 1, 1, Attr(4, 0), ""},
      {"5 alone changes nothing", {"`4", E + "[5m"}, 1, 1, 1, 1, Attr(4, 0), ""},
      {"5 then 32 in one text", {E + "[5m" + E + "[32m"}, 1, 1, 1, 1, Attr(2, 0, true), ""},
      {"5 then 32 in two texts", {E + "[5m", E + "[32m"}, 1, 1, 1, 1, Attr(2, 0), ""},
      {"1 then 32 in one text", {E + "[1m" + E + "[32m"}, 1, 1, 1, 1, Attr(10, 0), ""},
      {"1 then 32 in two texts", {E + "[1m", E + "[32m"}, 1, 1, 1, 1, Attr(2, 0), ""},
      {"bold of an earlier list brightens a background list",
       {E + "[31m", E + "[1m`4" + E + "[44m"},
       1,
       1,
       1,
       1,
       Attr(12, 1),
       ""},
      {"background keeps the foreground", {"`%", E + "[42m"}, 1, 1, 1, 1, Attr(15, 2), ""},
      {"three digits are 10 then 0", {"`%`r3", E + "[100m"}, 1, 1, 1, 1, Attr(7, 0), ""},
      {"0J resets the colours", {"`%`r3", E + "[0J"}, 1, 1, 1, 1, Attr(7, 0), ""},
      {"a sequence resumed after an escape", {E + "[1" + E + "[31m"}, 1, 1, 1, 1, Attr(12, 0), ""},
      {"a doubled escape", {E + E + "[31m"}, 1, 1, 1, 1, Attr(4, 0), ""},
      {"a stray escape drops bold", {E + "[1m" + E + "z" + E + "[32m"}, 1, 1, 2, 1, Attr(2, 0), E},
  });
}

// A move that would leave the 80 by 25 screen is dropped whole, not cut short at the edge: from
// column 78, 2C reaches 80, but 5C would need 83 and stays at 78. Counts and positions are read
// from at most two characters, so 123 is taken as 12. A missing position means 1, whereas a
// written 0 is off the screen and moves nothing.
TEST(AnsiEscapes, CursorMoves) {
  RunCases({
      {"5C past the edge is dropped", {E + "[5C"}, 78, 1, 78, 1, Attr(7, 0), ""},
      {"2C reaches column 80", {E + "[2C"}, 78, 1, 80, 1, Attr(7, 0), ""},
      {"A on row 1 is dropped", {E + "[A"}, 10, 1, 10, 1, Attr(7, 0), ""},
      {"2A", {E + "[2A"}, 10, 5, 10, 3, Attr(7, 0), ""},
      {"12B reaches row 25", {E + "[12B"}, 10, 13, 10, 25, Attr(7, 0), ""},
      {"12B past the edge is dropped", {E + "[12B"}, 10, 14, 10, 14, Attr(7, 0), ""},
      {"D to column 1", {E + "[D"}, 2, 5, 1, 5, Attr(7, 0), ""},
      {"3D past the edge is dropped", {E + "[3D"}, 2, 5, 2, 5, Attr(7, 0), ""},
      {"0C stays", {E + "[0C"}, 10, 5, 10, 5, Attr(7, 0), ""},
      {"count reads only two positions", {E + "[1;5C"}, 10, 5, 11, 5, Attr(7, 0), ""},
      {"count without a digit is 1", {E + "[?5C"}, 10, 5, 11, 5, Attr(7, 0), ""},
      {"12;40H", {E + "[12;40H"}, 1, 1, 40, 12, Attr(7, 0), ""},
      {"12,40H", {E + "[12,40H"}, 1, 1, 40, 12, Attr(7, 0), ""},
      {"12x40H", {E + "[12x40H"}, 1, 1, 40, 12, Attr(7, 0), ""},
      {"12;40f", {E + "[12;40f"}, 1, 1, 40, 12, Attr(7, 0), ""},
      {"H", {E + "[H"}, 10, 5, 1, 1, Attr(7, 0), ""},
      {";H", {E + "[;H"}, 10, 5, 1, 1, Attr(7, 0), ""},
      {";5H", {E + "[;5H"}, 10, 5, 5, 1, Attr(7, 0), ""},
      {"7H", {E + "[7H"}, 10, 5, 1, 7, Attr(7, 0), ""},
      {"0;0H does not move", {E + "[0;0H"}, 10, 5, 10, 5, Attr(7, 0), ""},
      {"30;5H is off the screen", {E + "[30;5H"}, 10, 5, 10, 5, Attr(7, 0), ""},
      {"a column of three digits reads two", {E + "[5;123H"}, 1, 1, 12, 5, Attr(7, 0), ""},
      {"s, text, u", {E + "[s" + "abc" + E + "[u"}, 5, 3, 5, 3, Attr(7, 0), "abc"},
      {"s and u in separate texts", {E + "[s", "abc", E + "[u"}, 5, 3, 5, 3, Attr(7, 0), "abc"},
      {"u before any s", {E + "[u"}, 10, 5, 10, 5, Attr(7, 0), ""},
  });
}

// Shows what ends a sequence, what drops it and what it swallows. Gathering passes over letters
// that are no command, so "[?25hello H" runs up to the H; the question mark then stands where a
// separator would, the row defaults to 1 and 25 is the column, so the "i" lands there and leaves
// the cursor at 26.
TEST(AnsiEscapes, GatheringAndEnding) {
  RunCases({
      {"escape then x shows the glyph, not the x", {E + "xab"}, 1, 1, 4, 1, Attr(7, 0), E + "ab"},
      {"a stray escape drops the sequence", {E + "[1" + E + "x31mab"}, 1, 1, 7, 1, Attr(7, 0), E + "31mab"},
      {"a carriage return abandons", {E + "[5\r" + E + "[1;1Hy"}, 10, 5, 2, 1, Attr(7, 0), "y"},
      {"a line feed is gathered", {E + "[5\n2H"}, 10, 10, 2, 5, Attr(7, 0), ""},
      {"character 14 writes the sequence", {E + "[12\x0e"}, 5, 1, 1, 2, Attr(7, 0), "[12\x0e\r\n"},
      {"a text ending in an escape", {"ab" + E, "[1m"}, 1, 1, 6, 1, Attr(7, 0), "ab[1m"},
      {"unfinished at the end of a text", {E + "[3", "1mx"}, 1, 1, 4, 1, Attr(7, 0), "1mx"},
      {"gathering runs on through the text", {E + "[?25hello world"}, 1, 1, 1, 1, Attr(7, 0), ""},
      {"an H in the text ends it", {E + "[?25hello Hi"}, 1, 1, 26, 1, Attr(7, 0), "i"},
      {"a form feed keeps the sequence", {E + "[1\f;5H"}, 10, 10, 5, 1, Attr(7, 0), ""},
      {"a backtick code keeps the sequence", {E + "[3`%2m"}, 1, 1, 1, 1, Attr(2, 0), ""},
      {"the clear code drops it", {E + "[1`c;5H"}, 10, 10, 4, 3, Attr(7, 0), "\r\n\r\n;5H"},
  });

  // The line end of WriteCodesLn is written even inside a sequence.
  StartMemoryConsole();
  WriteCodesLn("ab" + E + "[3");
  EXPECT_EQ(MemoryConsoleLog(), "ab\r\n");
  EXPECT_EQ(CursorRow(), 2);
}

// J and m share the code list, so code 2 clears in either; K clears only
// the rest of the cursor's row.
TEST(AnsiEscapes, Clearing) {
  // One clearing sequence and what is left of a screen full of dots. From column 5, K leaves the 4
  // dots before the cursor, with or without a 2. J without a 2 clears nothing, so all 80 stay.
  struct ClearCase {
    std::string text;
    int dotsOnRow3;  // the cursor starts at column 5 of row 3
    int dotsElsewhere;
    int column, row;
  } cases[] = {
      {E + "[2J", 0, 0, 1, 1}, {E + "[2m", 0, 0, 1, 1},  {E + "[J", 80, 80, 5, 3}, {E + "[0J", 80, 80, 5, 3},
      {E + "[K", 4, 80, 5, 3}, {E + "[2K", 4, 80, 5, 3}, {E + "[k", 4, 80, 5, 3},
  };
  auto dots = [](int row) {
    const std::string text = RowText(row);
    return static_cast<int>(std::count(text.begin(), text.end(), '.'));
  };
  for (const auto& c : cases) {
    StartMemoryConsole();
    // Filled in the cells directly, which moves no cursor and scrolls nothing. The colour 3 on 0
    // differs from the one set below, so a blanked cell can be told from an untouched one.
    for (auto& row : Screen.cells)
      for (auto& cell : row) cell = Cell{'.', Attr(3, 0)};
    WriteCodes("`r4");
    MoveCursor(5, 3);
    WriteCodes(c.text);
    // Leaves out the escape character, so that failure messages stay readable.
    const std::string name = c.text.substr(1);
    EXPECT_EQ(dots(3), c.dotsOnRow3) << name;
    for (int row : {1, 2, 4, 25}) EXPECT_EQ(dots(row), c.dotsElsewhere) << name << " row " << row;
    EXPECT_EQ(CursorColumn(), c.column) << name;
    EXPECT_EQ(CursorRow(), c.row) << name;
    // Blanks are in the colours in force.
    if (c.dotsOnRow3 < 80) {
      // Column 80 of row 3 is blanked by K and by a full clear alike, so one cell serves for both.
      EXPECT_EQ(CellAttr(80, 3), Attr(7, 4)) << name;
    }
  }
}

}  // namespace
