// The line editor on the in-memory console: what a key sequence leaves in
// the field while editing, what Enter or Esc then gives back, and the final
// redraw; PadRight.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include "input/editor.h"
#include "output/writer.h"
#include "support/memory_console.h"

namespace {

// Where the install procedure puts its directory field.
constexpr int FieldColumn = 14;
constexpr int FieldRow = 10;
constexpr std::uint8_t WhiteOnBlue = 0x1F;
constexpr std::uint8_t WhiteOnBlack = 0x0F;
const std::string Enter = "\r";
const std::string Esc = "\x1b";
const std::string Lord = "C:\\LORD\\";

// Count characters of the grid from a cell on, reading on into the next row
// past column 80, as the console writes.
std::string GridText(int column, int row, std::size_t count) {
  std::string text;
  for (int r = row; r <= ScreenRows && text.size() < count; ++r) {
    text += RowText(r).substr(column - 1);
    column = 1;
  }
  return text.substr(0, count);
}

// A row full of marks, so a field that reaches too far shows it.
void MarkFieldRow() {
  MoveCursor(1, FieldRow);
  ConsoleWrite(std::string(ScreenColumns, '#'));
}

ShortText Edit(int width, const ShortText& initial, bool& insertMode) {
  return EditField(FieldColumn, FieldRow, width, 1, 15, initial, insertMode);
}
// A field in insert mode, as the program's first one is.
ShortText Edit(int width, const ShortText& initial) {
  bool insertMode = true;
  return Edit(width, initial, insertMode);
}

std::string Digits(std::size_t count) {
  std::string text;
  for (std::size_t i = 0; i < count; ++i) text.push_back(static_cast<char>('0' + i % 10));
  return text;
}

struct EditCase {
  const char* name;
  ShortText initial;
  int width;
  std::string keys;    // the editing, before the ending key
  std::string shown;   // the field's characters while editing, trailing blanks left out
  int caret;           // caret column after the keys, counted from the field's start
  std::string ending;  // Enter or Esc
  ShortText result;
};

const EditCase EditCases[] = {
    {"Enter at once keeps the proposal", Lord, 20, "", Lord, 0, Enter, Lord},
    {"a first character replaces the proposal", Lord, 20, "D", "D", 1, Enter, "D"},
    {"typing on after the first character", Lord, 20, "D:\\GAMES\\", "D:\\GAMES\\", 9, Enter, "D:\\GAMES\\"},
    {"End then X", Lord, 20, KeyEnd + "X", "C:\\LORD\\X", 9, Enter, "C:\\LORD\\X"},
    {"Right first keeps the proposal", Lord, 20, KeyRight + "X", "CX:\\LORD\\", 2, Enter, "CX:\\LORD\\"},
    {"Home first keeps the proposal", Lord, 20, KeyHome + "X", "XC:\\LORD\\", 1, Enter, "XC:\\LORD\\"},
    {"Backspace first changes nothing", Lord, 20, "\b", Lord, 0, Enter, Lord},
    {"a character after a first Backspace goes in front", Lord, 20, "\bX", "XC:\\LORD\\", 1, Enter, "XC:\\LORD\\"},
    {"Ins first, then overwriting", Lord, 20, KeyIns + "X", "X:\\LORD\\", 1, Enter, "X:\\LORD\\"},
    {"F1 first is ignored but ends the first-key rule", Lord, 20, KeyF1 + "X", "XC:\\LORD\\", 1, Enter, "XC:\\LORD\\"},
    {"other extended keys are ignored", Lord, 20, KeyEnd + KeyUp + KeyDown + KeyF1 + "X", "C:\\LORD\\X", 9, Enter,
     "C:\\LORD\\X"},
    {"Esc after edits gives the proposal back", Lord, 20, "D:\\" + KeyHome + KeyDel, ":\\", 0, Esc, Lord},
    {"Backspace deletes left of the caret", Lord, 20, KeyEnd + "\b\b", "C:\\LOR", 6, Enter, "C:\\LOR"},
    {"Backspace in the middle", Lord, 20, KeyEnd + KeyLeft + KeyLeft + "\b", "C:\\LOD\\", 5, Enter, "C:\\LOD\\"},
    {"Del deletes under the caret", Lord, 20, KeyHome + KeyDel + KeyDel, "\\LORD\\", 0, Enter, "\\LORD\\"},
    {"Del behind the last character", Lord, 20, KeyEnd + KeyDel, Lord, 8, Enter, Lord},
    {"Backspace at the start", Lord, 20, KeyRight + KeyHome + "\b", Lord, 0, Enter, Lord},
    {"Left at the start", Lord, 20, KeyHome + KeyLeft, Lord, 0, Enter, Lord},
    {"Right behind the last character", Lord, 20, KeyEnd + KeyRight, Lord, 8, Enter, Lord},
    {"PgUp is Home", Lord, 20, KeyEnd + KeyPgUp + "X", "XC:\\LORD\\", 1, Enter, "XC:\\LORD\\"},
    {"PgDn is End", Lord, 20, KeyHome + KeyPgDn + "X", "C:\\LORD\\X", 9, Enter, "C:\\LORD\\X"},
    {"overwrite replaces under the caret", Lord, 20, KeyIns + KeyRight + "ab", "CabLORD\\", 3, Enter, "CabLORD\\"},
    {"overwrite behind the last character appends", Lord, 20, KeyIns + KeyEnd + "XY", "C:\\LORD\\XY", 10, Enter,
     "C:\\LORD\\XY"},
    {"overwrite appends up to the width, then replaces the last", Lord, 10, KeyIns + KeyEnd + "XYZ", "C:\\LORD\\XZ", 10,
     Enter, "C:\\LORD\\XZ"},
    {"insert into a full text: behind it replaces the last", Digits(10), 10, KeyEnd + "XY", "012345678Y", 10, Enter,
     "012345678Y"},
    {"insert into a full text: in the middle the last drops off", Digits(10), 10, KeyRight + KeyRight + "X",
     "01X2345678", 3, Enter, "01X2345678"},
    {"first character into a full field", Digits(10), 10, "D", "D", 1, Enter, "D"},
    {"70 characters in 60: Enter gives the 60 shown", Digits(70), 60, "", Digits(60), 0, Enter, Digits(60)},
    {"70 characters in 60: Esc gives all 70", Digits(70), 60, KeyEnd + "\b", Digits(59), 59, Esc, Digits(70)},
    {"70 characters in 60: End stops at the width", Digits(70), 60, KeyEnd + KeyRight, Digits(60), 60, Enter,
     Digits(60)},
    {"an empty proposal", "", 20, KeyDel + "\bab", "ab", 2, Enter, "ab"},
    {"control codes are entered like letters", Lord, 20, KeyEnd + "\t\a\n\f", Lord + "\t\a\n\f", 12, Enter,
     Lord + "\t\a\n\f"},
    {"colour codes show as typed", "", 20, "`bBAD`2!", "`bBAD`2!", 8, Enter, "`bBAD`2!"},
};

TEST(EditField, KeySequencesWhileEditing) {
  for (const auto& c : EditCases) {
    StartMemoryConsole(c.keys);
    MarkFieldRow();
    // Without an ending key the program stops inside the editor, showing the field.
    EXPECT_EQ(ExitCodeOf([&] { Edit(c.width, c.initial); }), ExitInputEnded) << c.name;
    std::string field = c.shown;
    PadRight(field, c.width + 1);
    EXPECT_EQ(RowText(FieldRow).substr(FieldColumn - 1, c.width + 1), field) << c.name;
    EXPECT_EQ(RowText(FieldRow).substr(FieldColumn + c.width), std::string(80 - FieldColumn - c.width, '#')) << c.name;
    EXPECT_EQ(CursorColumn() - FieldColumn, c.caret) << c.name;
    EXPECT_EQ(CursorRow(), FieldRow) << c.name;
    for (int column = FieldColumn; column <= FieldColumn + c.width; ++column)
      EXPECT_EQ(CellAttr(column, FieldRow), WhiteOnBlue) << c.name << ", column " << column;
  }
}

TEST(EditField, KeySequencesThenEnterOrEsc) {
  for (const auto& c : EditCases) {
    StartMemoryConsole(c.keys + c.ending);
    MarkFieldRow();
    const ShortText result = Edit(c.width, c.initial);
    EXPECT_EQ(result, c.result) << c.name;
    EXPECT_EQ(QueuedKeyCount(), 0) << c.name;
    EXPECT_EQ(Screen.shape, CursorShape::Hidden) << c.name;
    const std::string visible = StripCodes(result);
    // The result from the field's start, blanks up to the field's end.
    std::string field = visible;
    PadRight(field, c.width + 1);
    EXPECT_EQ(GridText(FieldColumn, FieldRow, field.size()), field) << c.name;
    if (visible.size() <= static_cast<std::size_t>(c.width)) {
      EXPECT_EQ(CursorColumn(), FieldColumn + c.width + 1) << c.name;
      EXPECT_EQ(RowText(FieldRow).substr(FieldColumn + c.width), std::string(80 - FieldColumn - c.width, '#'))
          << c.name;
    }
  }
}

TEST(EditField, LongProposalGivenBackIsDrawnInFullWithoutBlanks) {
  StartMemoryConsole(Esc);
  MarkFieldRow();
  EXPECT_EQ(Edit(60, Digits(70)), Digits(70));
  // 67 characters to the end of the row, the last 3 on the next one.
  EXPECT_EQ(GridText(FieldColumn, FieldRow, 71), Digits(70) + ' ');
  EXPECT_EQ(CursorColumn(), 4);
  EXPECT_EQ(CursorRow(), FieldRow + 1);
}

TEST(EditField, ColoursWhileEditingAndAfter) {
  // White on blue while editing, then the field's foreground on black.
  StartMemoryConsole("ab" + Enter);
  Edit(20, "");
  for (int column = FieldColumn; column <= FieldColumn + 20; ++column)
    EXPECT_EQ(CellAttr(column, FieldRow), WhiteOnBlack) << column;
  EXPECT_EQ(TextAttribute, WhiteOnBlack);

  // Without a background the colours in force are used, then the background
  // goes black.
  StartMemoryConsole("ab");
  SetBackColour(4);
  SetTextColour(14);
  bool insertMode = true;
  EXPECT_EQ(ExitCodeOf([&] { EditField(FieldColumn, FieldRow, 20, 0, 1, "", insertMode); }), ExitInputEnded);
  EXPECT_EQ(CellAttr(FieldColumn, FieldRow), 0x4E);
  StartMemoryConsole("ab" + Enter);
  SetBackColour(4);
  SetTextColour(14);
  EditField(FieldColumn, FieldRow, 20, 0, 1, "", insertMode);
  EXPECT_EQ(CellAttr(FieldColumn, FieldRow), 0x0E);
  EXPECT_EQ(TextAttribute, 0x0E);
}

TEST(EditField, ResultWithColourCodesIsRedrawnInItsColours) {
  StartMemoryConsole("`bBAD`2!" + Enter);
  MarkFieldRow();
  EXPECT_EQ(Edit(20, ""), "`bBAD`2!");
  EXPECT_EQ(RowText(FieldRow).substr(FieldColumn - 1, 22), "BAD!" + std::string(17, ' ') + "#");
  constexpr std::uint8_t BlinkingRed = 0x84, Green = 0x02;
  for (int column = FieldColumn; column < FieldColumn + 3; ++column)
    EXPECT_EQ(CellAttr(column, FieldRow), BlinkingRed) << column;
  for (int column = FieldColumn + 3; column <= FieldColumn + 20; ++column)
    EXPECT_EQ(CellAttr(column, FieldRow), Green) << column;
  EXPECT_EQ(TextAttribute, Green);
}

TEST(EditField, ControlCharactersStayInTheirCells) {
  // Bell, line feed, form feed and tab neither move the caret nor leave the
  // row, while editing or in the final redraw; the rest of the screen stays.
  StartMemoryConsole();
  MoveCursor(1, 1);
  ConsoleWrite(std::string("keep me"));
  const std::string typed = "a\a\n\f\tb";
  QueueKeys(typed + KeyLeft + "c" + Enter);
  MarkFieldRow();
  EXPECT_EQ(Edit(20, ""), "a\a\n\f\tcb");
  EXPECT_EQ(RowText(FieldRow).substr(FieldColumn - 1, 22), "a\a\n\f\tcb" + std::string(14, ' ') + "#");
  EXPECT_EQ(RowText(1).substr(0, 7), "keep me");
  EXPECT_EQ(RowText(FieldRow + 1), std::string(ScreenColumns, ' '));
  EXPECT_EQ(CursorColumn(), FieldColumn + 21);
  EXPECT_EQ(CursorRow(), FieldRow);
}

TEST(EditField, InsShowsTheModeAndTheModeOutlivesTheCall) {
  StartMemoryConsole();
  bool insertMode = true;
  EXPECT_EQ(ExitCodeOf([&] { Edit(20, Lord, insertMode); }), ExitInputEnded);
  EXPECT_EQ(Screen.shape, CursorShape::Underline);

  QueueKeys(KeyIns);
  EXPECT_EQ(ExitCodeOf([&] { Edit(20, Lord, insertMode); }), ExitInputEnded);
  EXPECT_EQ(Screen.shape, CursorShape::Block);
  EXPECT_FALSE(insertMode);

  // The next call starts overwriting, with the block cursor.
  QueueKeys(KeyEnd + KeyLeft + "X" + Enter);
  EXPECT_EQ(Edit(20, Lord, insertMode), "C:\\LORDX");
  EXPECT_EQ(Screen.shape, CursorShape::Hidden);
  EXPECT_EQ(ExitCodeOf([&] { Edit(20, Lord, insertMode); }), ExitInputEnded);
  EXPECT_EQ(Screen.shape, CursorShape::Block);

  QueueKeys(KeyIns + KeyEnd + KeyLeft + "X" + Enter);
  EXPECT_EQ(Edit(20, Lord, insertMode), "C:\\LORDX\\");
  EXPECT_TRUE(insertMode);
}

TEST(EditField, StartsAtTheCursorWithoutAPosition) {
  StartMemoryConsole("x" + Enter);
  MoveCursor(30, 7);
  bool insertMode = true;
  EXPECT_EQ(EditField(0, 3, 10, 1, 15, "abc", insertMode), "x");
  EXPECT_EQ(RowText(7).substr(29, 11), "x          ");
  EXPECT_EQ(RowText(3), std::string(ScreenColumns, ' '));
}

TEST(PadRight, AppendsSpacesUpToTheWidth) {
  struct Case {
    ShortText text;
    std::int32_t width;
    ShortText padded;
  } cases[] = {
      {"ab", 5, "ab   "}, {"ab", 2, "ab"},  {"abc", 2, "abc"},
      {"", 3, "   "},     {"ab", -1, "ab"}, {"", 255, std::string(255, ' ')},
  };
  for (auto c : cases) {
    PadRight(c.text, c.width);
    EXPECT_EQ(c.text, c.padded) << c.width;
  }
}

}  // namespace
