// The renderer: the grid against what the terminal already shows.
#include "terminal/render.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "support/terminal_model.h"
#include "text/cp437.h"

namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// The grid is what should be shown, drawn is what the terminal has been sent so far. Each render()
// returns the bytes that lead from the second to the first and brings drawn up to date, so the
// calls in a test build on each other and their order matters.
struct RenderTest : ::testing::Test {
  ConsoleGrid grid;
  DrawnScreen drawn;
  TerminalView view;

  // With the cursor hidden the expected strings hold cells only; a visible one would add its
  // position and shape.
  void SetUp() override { grid.shape = CursorShape::Hidden; }
  void put(int column, int row, char ch, std::uint8_t attr = 0x07) {
    grid.cells[row - 1][column - 1] = Cell{static_cast<std::uint8_t>(ch), attr};
  }
  // Does not wrap: the text has to fit between the column and the end of the row.
  void putText(int column, int row, const std::string& text, std::uint8_t attr = 0x07) {
    for (char ch : text) put(column++, row, ch, attr);
  }
  std::string render() { return RenderScreen(grid, drawn, view); }
};

// Splits rendered output into the renderer's sequences and the text between.
// Fails on any control byte that is not part of a well-formed CSI sequence.
std::string textOf(const std::string& out) {
  std::string text;
  for (std::size_t i = 0; i < out.size(); ++i) {
    auto b = static_cast<unsigned char>(out[i]);
    if (b == 27) {
      EXPECT_LT(i + 1, out.size());
      EXPECT_EQ(out[i + 1], '[') << "at " << i;
      std::size_t j = i + 2;
      // Parameter and intermediate bytes are passed over up to the final byte. In "\x1b[3 q" these
      // are the 3 and the space, and q ends it.
      while (j < out.size() && static_cast<unsigned char>(out[j]) >= 0x20 && static_cast<unsigned char>(out[j]) <= 0x3F)
        ++j;
      EXPECT_LT(j, out.size());
      auto final = static_cast<unsigned char>(out[j]);
      EXPECT_TRUE(final >= 0x40 && final <= 0x7E) << "at " << i;
      // Left on the final byte; the loop's own step goes past it.
      i = j;
      continue;
    }
    EXPECT_FALSE(b < 0x20 || b == 0x7F) << "raw control byte " << int(b) << " at " << i;
    text.push_back(out[i]);
  }
  return text;
}

TEST_F(RenderTest, FirstDrawIsCompleteThenNothingIsSentTwice) {
  putText(1, 1, "loading..");
  std::string first = render();
  // rfind from position 0 tests the beginning only. The colours are reset before the erase,
  // because a terminal may fill the erased screen with the current background.
  EXPECT_EQ(first.rfind("\x1b[0m\x1b[H\x1b[2J", 0), 0u);
  std::string text = textOf(first);
  // Blank cells are sent as well: 25 rows of 80 one-byte characters are 2000 bytes.
  EXPECT_EQ(text.size(), static_cast<std::size_t>(ScreenRows * ScreenColumns));
  EXPECT_EQ(text.substr(0, 12), "loading..   ");
  EXPECT_EQ(render(), "");
}

TEST_F(RenderTest, OnlyChangedCellsAreSent) {
  // Gets the complete first draw out of the way, so that the cases below see only their own
  // changes.
  render();
  struct Put {
    int column, row;
    char ch;
    std::uint8_t attr;
  };
  struct Case {
    const char* name;
    std::vector<Put> puts;
    std::string expected;
  } cases[] = {
      {"one cell", {{10, 5, 'X', 0x07}}, "\x1b[5;10HX"},
      {"adjacent cells need no move", {{10, 5, 'X', 0x07}, {11, 5, 'Y', 0x07}, {12, 5, 'Z', 0x07}}, "\x1b[5;10HXYZ"},
      {"a gap needs a move", {{10, 5, 'X', 0x07}, {12, 5, 'Y', 0x07}}, "\x1b[5;10HX\x1b[5;12HY"},
      {"colour only when it changes",
       {{1, 2, 'a', 0x1E}, {2, 2, 'b', 0x1E}, {3, 2, 'c', 0x07}},
       "\x1b[2;1H\x1b[0;93;44mab\x1b[0;37;40mc"},
      {"a new attribute alone redraws the cell", {{1, 1, ' ', 0x47}}, "\x1b[1;1H\x1b[0;37;41m "},
      {"last column, then the next row", {{80, 3, 'a', 0x07}, {1, 4, 'b', 0x07}}, "\x1b[3;80Ha\x1b[4;1Hb"},
  };
  for (const auto& c : cases) {
    ConsoleGrid before = grid;
    for (const Put& p : c.puts) put(p.column, p.row, p.ch, p.attr);
    EXPECT_EQ(render(), c.expected) << c.name;
    // Drawing the old cells again also takes the current colour back to 0x07. After the case with
    // 0x47 the next one could not otherwise expect its text without a colour sequence.
    grid = before;
    render();  // back to the blank screen for the next case
  }
}

TEST(Render, ColoursAsSgr) {
  struct Case {
    // The low four bits are the foreground, the next three the background, the top bit is
    // blinking. 0xCF is foreground 15 (97), background 4 (41) and blinking (5). Red and blue trade
    // places between the two numberings: 1 is 34 and 4 is 31.
    int attr;
    const char* sgr;
  } cases[] = {
      {0x07, "\x1b[0;37;40m"},   {0x00, "\x1b[0;30;40m"}, {0x01, "\x1b[0;34;40m"}, {0x02, "\x1b[0;32;40m"},
      {0x03, "\x1b[0;36;40m"},   {0x04, "\x1b[0;31;40m"}, {0x05, "\x1b[0;35;40m"}, {0x06, "\x1b[0;33;40m"},
      {0x08, "\x1b[0;90;40m"},   {0x09, "\x1b[0;94;40m"}, {0x0A, "\x1b[0;92;40m"}, {0x0C, "\x1b[0;91;40m"},
      {0x0E, "\x1b[0;93;40m"},   {0x0F, "\x1b[0;97;40m"}, {0x10, "\x1b[0;30;44m"}, {0x40, "\x1b[0;30;41m"},
      {0x30, "\x1b[0;30;46m"},   {0x60, "\x1b[0;30;43m"}, {0x70, "\x1b[0;30;47m"}, {0x8E, "\x1b[0;93;40;5m"},
      {0xCF, "\x1b[0;97;41;5m"},
  };
  for (const auto& c : cases) EXPECT_EQ(SgrFor(static_cast<std::uint8_t>(c.attr)), c.sgr) << c.attr;
  // With the second argument true, 0x07 becomes a plain reset, which leaves the terminal its
  // default colours; other attributes are spelled out as before.
  EXPECT_EQ(SgrFor(0x07, true), "\x1b[0m");
  EXPECT_EQ(SgrFor(0x02, true), "\x1b[0;32;40m");
}

TEST_F(RenderTest, EveryByteGoesOutAsItsGlyph) {
  std::string glyphs;
  for (int b = 0; b < 256; ++b) {
    // The byte is also the attribute, so the colours change along the way. 80 bytes fill a row:
    // 255 lands in column 16 of row 4.
    put(b % 80 + 1, b / 80 + 1, static_cast<char>(b), static_cast<std::uint8_t>(b));
    glyphs += Cp437ToUtf8(static_cast<std::uint8_t>(b));
  }
  std::string text = textOf(render());
  // The cells follow each other in byte order, so once the sequences are taken out the glyphs
  // stand in one run, with the blanks of the other cells after them.
  EXPECT_EQ(text.substr(0, glyphs.size()), glyphs);
  EXPECT_THAT(text, Not(HasSubstr("\x1b")));
}

TEST_F(RenderTest, CursorPositionAndShapes) {
  render();
  grid.column = 7;
  grid.row = 9;
  EXPECT_EQ(render(), "") << "a hidden cursor is not moved";
  grid.shape = CursorShape::Underline;
  EXPECT_EQ(render(), "\x1b[9;7H\x1b[?25h\x1b[3 q");
  grid.shape = CursorShape::Block;
  // The cursor is already in place, so only the shape is sent.
  EXPECT_EQ(render(), "\x1b[?25h\x1b[1 q");
  put(7, 9, 'x');
  // No move is needed before the x, as the cursor stands on that cell. Writing it takes the
  // terminal's cursor on to column 8, hence the move back.
  EXPECT_EQ(render(), "x\x1b[9;7H") << "back to the cursor after drawing under it";
  grid.shape = CursorShape::Hidden;
  EXPECT_EQ(render(), "\x1b[?25l");

  view.linuxConsole = true;
  // The Linux console is given its shapes by private c sequences instead of the q form above.
  EXPECT_EQ(CursorShapeSequence(CursorShape::Underline, true), "\x1b[?25h\x1b[?2c");
  EXPECT_EQ(CursorShapeSequence(CursorShape::Block, true), "\x1b[?25h\x1b[?6c");
}

TEST_F(RenderTest, ShortTerminalShowsTheRowsAroundTheCursor) {
  view.rows = 24;
  putText(1, 1, "top");
  putText(1, 25, "bottom");
  grid.shape = CursorShape::Underline;
  std::string first = render();
  EXPECT_THAT(textOf(first), HasSubstr("top"));
  EXPECT_THAT(textOf(first), Not(HasSubstr("bottom")));

  // A window of 24 rows that has to hold row 25 begins at row 2, so row 25 is on terminal row 24.
  grid.row = 25;
  std::string down = render();
  EXPECT_EQ(down.rfind("\x1b[0m\x1b[H\x1b[2J", 0), 0u) << "the window moved: drawn anew";
  EXPECT_THAT(textOf(down), Not(HasSubstr("top")));
  EXPECT_THAT(textOf(down), HasSubstr("bottom"));
  EXPECT_THAT(down, HasSubstr("\x1b[24;1H")) << "the cursor is on the terminal's last row";

  // The window still begins at row 2, so grid row 10 is on terminal row 10 - 2 + 1 = 9.
  grid.row = 10;
  EXPECT_EQ(render(), "\x1b[9;1H") << "still in the window: only the cursor moves";
  grid.row = 1;
  EXPECT_THAT(textOf(render()), HasSubstr("top"));
}

TEST_F(RenderTest, NarrowTerminalCutsTheRightPart) {
  view.columns = 40;
  // a and b fall on columns 39 and 40, c and d beyond the edge.
  putText(39, 1, "abcd");
  std::string text = textOf(render());
  EXPECT_EQ(text.size(), static_cast<std::size_t>(ScreenRows * 40));
  EXPECT_EQ(text.substr(38, 2), "ab");
  EXPECT_THAT(text, Not(HasSubstr("cd")));
}

TEST_F(RenderTest, InlineStreamFollowsTheCursor) {
  InlineState state;
  putText(1, 1, "loading..");
  grid.row = 2;
  grid.column = 1;
  // The stream has no cursor positioning. Row 1 ends with a line break because the cursor has gone
  // on to row 2, and its trailing blanks are left out.
  EXPECT_EQ(RenderInline(grid, state), "loading..\r\n");
  EXPECT_EQ(RenderInline(grid, state), "");
  putText(1, 2, "^C", 0x0A);
  grid.column = 3;
  EXPECT_EQ(RenderInline(grid, state), "\x1b[0;92;40m^C");
  grid.column = 1;
  grid.row = 3;
  // The colour is reset before the line ends, so that the green does not run on into what follows.
  EXPECT_EQ(RenderInline(grid, state), "\x1b[0m\r\n");
}

TEST_F(RenderTest, LastScreenAsLines) {
  putText(3, 2, "menu", 0x02);
  put(10, 2, ' ', 0x10);  // a coloured blank counts
  putText(1, 4, "tail");
  // Rows 1 and 3 are empty and give bare line breaks. In row 2 "menu" ends in column 6, so three
  // plain blanks lead up to the coloured one in column 10, and the blanks after that are cut.
  EXPECT_EQ(RenderRows(grid, 4), "\r\n  \x1b[0;32;40mmenu\x1b[0m   \x1b[0;30;44m \x1b[0m\r\n\r\ntail\r\n");

  grid.row = 9;
  grid.column = 1;
  EXPECT_EQ(LastUsedRow(grid), 8) << "cursor at the start of an empty row";
  grid.column = 2;
  EXPECT_EQ(LastUsedRow(grid), 9);
  grid.row = 3;
  EXPECT_EQ(LastUsedRow(grid), 4) << "text below the cursor is kept";
}

// Random changes to the grid, the cursor and the terminal's size, each frame
// replayed on a model terminal: what it shows must be the grid's window.
TEST(RenderReplay, TerminalShowsTheGridAfterEveryFrame) {
  // The fixed seed gives the same frames on every run with the same standard library, so a frame
  // number in a failure can be found again.
  std::mt19937 random(437);
  auto pick = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
  ConsoleGrid grid;
  DrawnScreen drawn;
  TerminalView view;
  TerminalModel model;
  for (int frame = 0; frame < 300; ++frame) {
    if (pick(0, 19) == 0) {  // a resize: the terminal is drawn anew
      // The ranges go past the grid's 25 rows and 80 columns on both sides, so cut and oversized
      // terminals both come up.
      view.rows = pick(1, 30);
      view.columns = pick(1, 100);
      ResizeModel(model, view.rows, view.columns);
      // The model has just lost its cells. If drawn still counted as valid, only differences would
      // be sent and the rest would stay blank.
      drawn.valid = false;
    }
    for (int n = pick(0, 30); n > 0; --n)
      grid.cells[pick(0, ScreenRows - 1)][pick(0, ScreenColumns - 1)] =
          Cell{static_cast<std::uint8_t>(pick(0, 255)), static_cast<std::uint8_t>(pick(0, 255))};
    if (pick(0, 3) == 0) {
      grid.column = pick(1, ScreenColumns);
      grid.row = pick(1, ScreenRows);
    }
    if (pick(0, 5) == 0) grid.shape = static_cast<CursorShape>(pick(0, 2));

    FeedModel(model, RenderScreen(grid, drawn, view));
    // The assertions end the test at the first bad frame, since each later one builds on what the
    // model shows now.
    ASSERT_EQ(model.error, "") << "frame " << frame;
    const int shown = std::min(ScreenRows, view.rows);
    // The window must hold the cursor's row even while the cursor is hidden.
    ASSERT_GE(grid.row, drawn.top) << "frame " << frame;
    ASSERT_LT(grid.row, drawn.top + shown) << "frame " << frame;
    for (int r = 1; r <= shown; ++r)
      for (int c = 1; c <= std::min(ScreenColumns, view.columns); ++c) {
        // Terminal row r shows grid row top + r - 1, and the array counts from 0: with top 2,
        // terminal row 1 is index 1.
        Cell want = grid.cells[drawn.top + r - 2][c - 1];
        // Byte 0 is drawn as a blank, which the model reads back as a space.
        if (want.ch == 0) want.ch = ' ';
        ASSERT_EQ(model.at(r, c), want) << "frame " << frame << " row " << r << " column " << c;
      }
    ASSERT_EQ(model.cursorVisible, grid.shape != CursorShape::Hidden) << "frame " << frame;
    // A hidden cursor is not moved, so its position says nothing.
    if (model.cursorVisible) {
      ASSERT_EQ(model.row, grid.row - drawn.top + 1) << "frame " << frame;
      // A cursor right of a narrow terminal stays in the last column: grid column 60 on 40 columns
      // is 40.
      ASSERT_EQ(model.column, std::min(grid.column, view.columns)) << "frame " << frame;
    }
  }
}

}  // namespace
