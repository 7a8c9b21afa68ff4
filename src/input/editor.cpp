// The single-line field editor, and the two text helpers it needs.
//
// While editing, the field shows the text exactly as stored, one cell per
// character: control characters appear as their code page 437 glyphs instead
// of ringing, moving the cursor or starting a new line, so the caret column
// always matches the character under it. Colour codes only take effect in
// the final redraw through the writer.
#include "input/editor.h"

#include <cstdint>
#include <string>

#include "console/console.h"
#include "console/dos_keys.h"
#include "console/snapshot.h"
#include "output/writer.h"

namespace {

bool isControl(char ch) { return static_cast<std::uint8_t>(ch) < 32; }

// One character as it stands in the field while editing.
void drawCharacter(char ch) {
  if (isControl(ch))
    ConsoleWriteGlyph(static_cast<std::uint8_t>(ch));
  else
    ConsoleWrite(static_cast<std::uint8_t>(ch));
}

void drawText(const ShortText& text) {
  for (char ch : text) drawCharacter(ch);
}

void showModeShape(bool insertMode) {
  if (insertMode)
    CursorUnderline();
  else
    CursorBlock();
}

struct Field {
  int startColumn;
  int startRow;
  int width;
  ShortText text;
  bool& insertMode;  // the caller's, kept from one field to the next
};

// The text from the field's start, then spaces up to and including the
// field's last column.
void redraw(const Field& field) {
  MoveCursor(field.startColumn, field.startRow);
  drawText(field.text);
  ConsoleWrite(std::string(field.width - field.text.size() + 1, ' '));
}

void enterCharacter(Field& field, int x, char key) {
  // Behind a full text the character takes the last position.
  if (x >= field.startColumn + field.width) {
    x = x - 1;
    MoveCursor(x, field.startRow);
  }
  const std::size_t position = x - field.startColumn;
  if (field.insertMode) {
    field.text.insert(position, 1, key);
    if (field.text.size() > static_cast<std::size_t>(field.width)) field.text.resize(field.width);
    redraw(field);
    MoveCursor(x + 1, field.startRow);
  } else {
    if (position == field.text.size())
      field.text.push_back(key);
    else
      field.text[position] = key;
    MoveCursor(x, field.startRow);
    drawCharacter(key);
  }
}

// Acts on an extended key; the ones the editor does not know are ignored.
void extendedKey(Field& field, int x, int scan) {
  const int end = field.startColumn + static_cast<int>(field.text.size());
  switch (scan) {
    case ScanHome:
    case ScanPgUp:
      MoveCursor(field.startColumn, field.startRow);
      break;
    case ScanEnd:
    case ScanPgDn:
      MoveCursor(end, field.startRow);
      break;
    case ScanLeft:
      if (x > field.startColumn) MoveCursor(x - 1, field.startRow);
      break;
    case ScanRight:
      if (x < end) MoveCursor(x + 1, field.startRow);
      break;
    case ScanIns:
      field.insertMode = !field.insertMode;
      showModeShape(field.insertMode);
      break;
    case ScanDel:
      if (x < end) field.text.erase(x - field.startColumn, 1);
      redraw(field);
      MoveCursor(x, field.startRow);
      break;
    default:
      break;
  }
}

// The final redraw through the writer, so colour codes and escape sequences
// in the result take effect. Control characters are drawn as glyphs, as while
// editing, so that a line feed, a form feed or a tab cannot throw the field
// off its row or clear the screen; the runs between them go to the writer.
// A control character right after a backtick belongs to that code, and the
// writer swallows both, just as StripCodes counts them.
void writeResult(const ShortText& result) {
  ShortText run;
  for (std::size_t p = 0; p < result.size(); ++p) {
    const char ch = result[p];
    if (ch == '`') {
      run.push_back(ch);
      if (p + 1 < result.size()) run.push_back(result[++p]);
    } else if (isControl(ch) && ch != 27) {
      WriteCodes(run);
      run.clear();
      ConsoleWriteGlyph(static_cast<std::uint8_t>(ch));
    } else {
      run.push_back(ch);
    }
  }
  WriteCodes(run);
}

}  // namespace

ShortText EditField(int column, int row, int width, int background, int foreground, const ShortText& initialText,
                    bool& insertMode) {
  Field field{0, 0, width, initialText, insertMode};
  bool firstKey = true;
  if (field.text.size() > static_cast<std::size_t>(width)) field.text.resize(width);

  if (column > 0 && row > 0) MoveCursor(column, row);
  field.startColumn = CursorColumn();
  field.startRow = CursorRow();
  if (background > 0) {
    SetBackColour(background);
    SetTextColour(foreground);
  }
  redraw(field);
  MoveCursor(field.startColumn, field.startRow);
  showModeShape(field.insertMode);

  for (;;) {
    const int x = CursorColumn();
    const int key = NextKey();
    const int scan = key == 0 ? NextKey() : -1;

    // A character typed before any other key replaces the proposed text.
    if (firstKey && key != 0 && key != KeyBackspace && key != KeyEnter && key != KeyEscape) {
      firstKey = false;
      field.text = ShortText(1, static_cast<char>(key));
      ShortText shown = field.text;
      PadRight(shown, width);
      MoveCursor(field.startColumn, field.startRow);
      drawText(shown);
      MoveCursor(field.startColumn + 1, field.startRow);
      continue;
    }
    firstKey = false;

    if (key == KeyEnter) break;
    if (key == KeyEscape) {
      field.text = initialText;
      break;
    }
    if (key == KeyBackspace) {
      if (x > field.startColumn) {
        field.text.erase(x - field.startColumn - 1, 1);
        redraw(field);
        MoveCursor(x - 1, field.startRow);
      }
    } else if (key == 0) {
      extendedKey(field, x, scan);
    } else {
      enterCharacter(field, x, static_cast<char>(key));
    }
  }

  const ShortText result = field.text;
  CursorHidden();
  MoveCursor(field.startColumn, field.startRow);
  SetBackColour(0);
  writeResult(result);
  // Only a proposed text longer than the field, given back by Esc, is wider
  // than the field; then no blanks follow it.
  const int blanks = width - static_cast<int>(StripCodes(result).size());
  if (blanks >= 0) ConsoleWrite(std::string(blanks + 1, ' '));
  return result;
}

void PadRight(ShortText& text, std::int32_t width) {
  while (static_cast<std::int32_t>(text.size()) < width) text.push_back(' ');
}
