// The text console: an 80 x 25 grid of cells that plays the part of the PC's
// text video memory, a cursor and the current colours. Everything the program
// shows is written into this grid; an attachment (console/attachment.h)
// shows the grid and supplies the keys.
#pragma once

#include <cstdint>
#include <string>

#include "text/dos_numbers.h"

constexpr int ScreenColumns = 80;
constexpr int ScreenRows = 25;

// A cell is a code page 437 character and an attribute byte:
// bits 0-3 foreground, 4-6 background, 7 blink.
struct Cell {
  std::uint8_t ch = ' ';
  std::uint8_t attr = 0x07;
  bool operator==(const Cell&) const = default;
};

enum class CursorShape { Hidden, Underline, Block };

struct ConsoleGrid {
  Cell cells[ScreenRows][ScreenColumns];
  int column = 1;  // 1-based
  int row = 1;     // 1-based
  CursorShape shape = CursorShape::Underline;
};

// The grid, the cursor and the cursor's shape.
extern ConsoleGrid Screen;
// The colours new characters are written in.
extern std::uint8_t TextAttribute;

// Blanks the grid (light grey on black, the cursor at the top left), empties
// the key queue and brings up the attachment (console/attachment.h): on a
// terminal, raw mode, signal handlers and the grid drawn from then on.
void ConsoleStart();

void ConsoleWrite(std::uint8_t ch);
void ConsoleWrite(const std::string& text);
// Puts ch in the cell as its code page 437 glyph even where ConsoleWrite acts
// on it (bell, backspace, line feed, carriage return) and moves on one column.
void ConsoleWriteGlyph(std::uint8_t ch);
void ConsoleLineEnd();                 // carriage return, line feed
void MoveCursor(int column, int row);  // ignored outside the screen
int CursorColumn();
int CursorRow();
void SetTextColour(int colour);
void SetBackColour(int colour);
void ClearScreen();
void ClearLineEnd();
void SetCursorShape(CursorShape shape);

// Waits for a key: a character code, or 0 followed by a scan code on the next
// call. When no key can come any more (standard input ended, or a test's keys
// ran out), the program ends with ExitInputEnded.
int NextKey();

// Shows everything written so far. Attachments also flush before every wait.
void ConsoleFlush();

// Ends the program with an exit code. How the screen is left:
// Restored    - the terminal goes back to what it showed before the start
//               (after RestoreScreen has put the snapshot into the grid);
// LeftShowing - the program's last screen stays readable on the terminal,
//               with anything written after it below.
// A farewell, when given, is printed on the terminal after that, outside the
// grid. How the attachment ends it is its own (the tests' console throws, so
// they can look at the grid and the files afterwards).
enum class EndKind { Restored, LeftShowing };
[[noreturn]] void EndProgram(int code, EndKind kind, const std::string& farewell = "");

// Running out of memory anywhere is DOS's error 8: the fatal I/O error at
// "memory allocation". Within the life of one of these, an allocation that
// fails throws std::bad_alloc instead, for code that answers it itself.
struct MemoryMayRunShort {
  MemoryMayRunShort();
  ~MemoryMayRunShort();
  MemoryMayRunShort(const MemoryMayRunShort&) = delete;
  MemoryMayRunShort& operator=(const MemoryMayRunShort&) = delete;
};
// From now on, the end of the memory ends the program as said above.
void ReportOutOfMemory();

// A line the fatal I/O error's report adds under its own, from now until it
// is set again ("" for none): what a failure at this point leaves done.
void SetFatalErrorNote(const std::string& note);

// What error number N means to the operator, in the program's words, which
// may name user, who runs the program; the program sets it at its start
// (none until then: the report then goes without it).
void SetFatalErrorAdvice(std::string (*advice)(int number, const std::string& user));

// The fatal I/O error: writes "Runtime error N at PLACE." and a line end on
// the console, then the advice for N (naming user) and the note, each on a
// line of its own, and ends with exit code N, leaving the screen showing.
[[noreturn]] void FatalIoError(int number, const std::string& place, const std::string& user);
