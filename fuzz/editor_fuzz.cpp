// Random key streams through the line editor, one field after another as the
// directory questions ask again, on the in-memory console. Nothing may crash,
// the cursor never leaves the grid, a field given back is no longer than the field (or is the
// proposed text, after Esc), and while a field is being edited nothing
// outside its row and its columns changes.
//
// Input layout: per field six bytes (column, row, width, background,
// foreground, mode), the proposed text (FuzzedDataProvider: ended by a
// backslash and one more character), then the keys up to the field's end;
// keys running out end the program as standard input ending does.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstring>

#include "console/snapshot.h"
#include "fuzz_check.h"
#include "input/editor.h"
#include "output/ansi.h"
#include "support/memory_console.h"

namespace {

ConsoleGrid before;

// Every cell off the field's row, and on it left of the field or right of
// its last column, is what it was when the field was opened.
void requireOnlyFieldChanged(int startColumn, int startRow, int width) {
  for (int row = 1; row <= ScreenRows; ++row) {
    if (row != startRow) {
      Require(std::memcmp(Screen.cells[row - 1], before.cells[row - 1], sizeof Screen.cells[0]) == 0,
              "the editor changed a cell outside its field's row");
      continue;
    }
    for (int column = 1; column <= ScreenColumns; ++column) {
      const bool inField = column >= startColumn && column <= startColumn + width;
      if (inField) continue;
      Require(Screen.cells[row - 1][column - 1] == before.cells[row - 1][column - 1],
              "the editor changed a cell outside its field");
    }
  }
  Require(Screen.row == startRow, "the caret left the field's row");
  Require(Screen.column >= startColumn && Screen.column <= startColumn + width, "the caret left the field");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  ResetMemoryConsole();
  ConsoleStart();
  AllocateSnapshot();
  StartEscapeInterpreter();
  bool insertMode = true;  // the program's first field starts inserting

  FuzzedDataProvider input(data, size);
  while (input.remaining_bytes() > 0) {
    // Where the field may stand: it must fit on its row (column + width up
    // to 80), as both of the program's fields do. A field ending in the very
    // last cell of the screen scrolls it when its blanks are written, as on
    // the PC, so there it ends a column earlier.
    const int row = input.ConsumeIntegralInRange(1, ScreenRows);
    const int lastColumn = row == ScreenRows ? ScreenColumns - 1 : ScreenColumns;
    const int column = input.ConsumeIntegralInRange(1, lastColumn - 1);
    const int width = input.ConsumeIntegralInRange(1, lastColumn - column);
    const int background = input.ConsumeIntegralInRange(0, 7);
    const int foreground = input.ConsumeIntegralInRange(0, 31);
    const std::uint8_t mode = input.ConsumeIntegral<std::uint8_t>();
    if (mode & 1) insertMode = !insertMode;
    const ShortText proposed = input.ConsumeRandomLengthString(ShortTextMax);
    // The rest is keys; only what this field reads is used by it.
    const std::string keys = input.ConsumeRandomLengthString(1024);
    ResetMemoryConsole();
    QueueKeys(keys);

    // As the program does: the cursor placed, the field opened where it is;
    // or the field given its place.
    MoveCursor(column, row);
    before = Screen;
    try {
      const ShortText result = (mode & 2) ? EditField(column, row, width, background, foreground, proposed, insertMode)
                                          : EditField(0, 0, width, background, foreground, proposed, insertMode);
      Require(result == proposed || result.size() <= static_cast<std::size_t>(width),
              "the field gave back more than it holds");
    } catch (const ProgramEnd& end) {
      Require(end.code == ExitInputEnded || end.code == ExitBreak, "the editor ended the program oddly");
      // Ctrl-C writes its "^C" below the field; input running out, nothing.
      if (end.code == ExitInputEnded) requireOnlyFieldChanged(column, row, width);
      RequireCursorOnGrid();
      break;
    }
    RequireCursorOnGrid();
  }
  return 0;
}
