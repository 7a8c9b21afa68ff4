// The console attachment on the Windows console. The grid is drawn with the
// console API (WriteConsoleOutputW), whose attribute bytes have the PC's
// layout, so colours need no translation; the console has no blink, so
// blinking cells are redrawn on and off while the program waits. Keys come
// as console input events whose scan codes are the PC's own.
#include <windows.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "attachments/terminal.h"
#include "console/dos_keys.h"
#include "system/wide_windows.h"
#include "terminal/keys.h"
#include "terminal/render.h"
#include "text/cp437.h"
#include "text/dos_numbers.h"

namespace {

// How the console was found, to be put back at every end.
struct ConsoleSetup {
  HANDLE in = INVALID_HANDLE_VALUE;
  HANDLE out = INVALID_HANDLE_VALUE;
  bool inIsConsole = false;
  bool outIsConsole = false;
  DWORD inMode = 0;
  DWORD outMode = 0;
  CONSOLE_CURSOR_INFO cursor{};
  WORD attributes = 0x07;
  HANDLE wake = nullptr;  // set by the control handler to end a wait
  KeyDecoder decoder;     // for input that is no console
  bool inputEnded = false;
  std::string early;  // input that is no console, read at the start and not yet decoded
};

// The operator's screen as it was when the program saved it: the visible
// window's cells and the cursor, given back at the orderly end.
struct SavedWindow {
  bool taken = false;
  SMALL_RECT window{};
  std::vector<CHAR_INFO> cells;
  COORD cursor{};
};

// What the console shows of the grid now.
struct Drawn {
  bool drawing = false;  // from the screen save on
  COORD origin{};        // the grid's top-left cell in the console buffer
  bool valid = false;    // cells hold what the console shows
  CHAR_INFO cells[ScreenRows][ScreenColumns]{};
  int column = 0, row = 0;
  CursorShape shape = CursorShape::Underline;
  bool shapeValid = false;
  bool bell = false;  // to ring with the next flush
};

ConsoleSetup Setup;
SavedWindow Saved;
Drawn Shown;
std::atomic<bool> breakRequested{false};

// PC blink: on and off about twice a second.
constexpr std::int64_t BlinkHalfPeriodMs = 267;

wchar_t glyph(std::uint8_t ch) { return static_cast<wchar_t>(Cp437ToUnicode(ch)); }

bool blinkPhaseVisible() { return (RealMilliseconds() / BlinkHalfPeriodMs) % 2 == 0; }

bool anyBlinking(const ConsoleGrid& grid) {
  for (const auto& row : grid.cells)
    for (const Cell& cell : row)
      if (cell.attr & 0x80) return true;
  return false;
}

// The console's attribute is the cell's without the blink bit, which would
// mean a bright background there; a blinking cell in its off phase shows
// only its background.
CHAR_INFO shownCell(const Cell& cell, bool blinkVisible) {
  CHAR_INFO info{};
  bool hidden = (cell.attr & 0x80) && !blinkVisible;
  info.Char.UnicodeChar = hidden ? L' ' : glyph(cell.ch);
  info.Attributes = static_cast<WORD>(cell.attr & 0x7F);
  return info;
}

bool sameCell(const CHAR_INFO& a, const CHAR_INFO& b) {
  return a.Char.UnicodeChar == b.Char.UnicodeChar && a.Attributes == b.Attributes;
}

void drawGrid(const ConsoleGrid& grid, bool blinkersShown = false) {
  if (!Shown.drawing || !Setup.outIsConsole) return;
  bool blink = blinkersShown || blinkPhaseVisible();
  for (int r = 0; r < ScreenRows; ++r) {
    CHAR_INFO row[ScreenColumns];
    int first = ScreenColumns, last = -1;
    for (int c = 0; c < ScreenColumns; ++c) {
      row[c] = shownCell(grid.cells[r][c], blink);
      if (!Shown.valid || !sameCell(row[c], Shown.cells[r][c])) {
        if (first > c) first = c;
        last = c;
      }
      Shown.cells[r][c] = row[c];
    }
    if (last < 0) continue;
    // Only the changed stretch of the row is written.
    COORD size{static_cast<SHORT>(ScreenColumns), 1};
    COORD from{static_cast<SHORT>(first), 0};
    SMALL_RECT area{static_cast<SHORT>(Shown.origin.X + first), static_cast<SHORT>(Shown.origin.Y + r),
                    static_cast<SHORT>(Shown.origin.X + last), static_cast<SHORT>(Shown.origin.Y + r)};
    WriteConsoleOutputW(Setup.out, row, size, from, &area);
  }
  Shown.valid = true;

  if (Shown.column != grid.column || Shown.row != grid.row) {
    SetConsoleCursorPosition(Setup.out, COORD{static_cast<SHORT>(Shown.origin.X + grid.column - 1),
                                              static_cast<SHORT>(Shown.origin.Y + grid.row - 1)});
    Shown.column = grid.column;
    Shown.row = grid.row;
  }
  if (!Shown.shapeValid || Shown.shape != grid.shape) {
    // Sizes are the filled part of the cell in percent: the underline is the
    // bottom two of 16 scan lines, the block all but the top one.
    CONSOLE_CURSOR_INFO info{};
    info.dwSize = grid.shape == CursorShape::Block ? 94 : 13;
    info.bVisible = grid.shape != CursorShape::Hidden;
    SetConsoleCursorInfo(Setup.out, &info);
    Shown.shape = grid.shape;
    Shown.shapeValid = true;
  }
}

// ---- Keys -------------------------------------------------------------

// The PC's scan code for an extended key, 0 for keys that give none. The
// console's scan codes are the keyboard's, which are the PC's except for
// F11 and F12; modifiers give the PC's separate codes.
std::uint8_t extendedScan(WORD scan, bool shift, bool ctrl, bool alt) {
  if (scan == 87 || scan == 88) scan = static_cast<WORD>(ScanF11 + (scan - 87));
  const bool known = (scan >= ScanF1 && scan <= ScanF10) || scan == ScanF11 || scan == ScanF12 ||
                     (scan >= ScanHome && scan <= ScanDel && scan != 74 && scan != 78);
  if (!known) return 0;
  return ModifiedScan(static_cast<std::uint8_t>(scan), shift, ctrl, alt);
}

void decodeKey(const KEY_EVENT_RECORD& key) {
  if (!key.bKeyDown) return;
  wchar_t ch = key.uChar.UnicodeChar;
  const DWORD state = key.dwControlKeyState;
  const bool shift = state & SHIFT_PRESSED;
  const bool ctrl = state & (LEFT_CTRL_PRESSED | RIGHT_CTRL_PRESSED);
  const bool alt = state & (LEFT_ALT_PRESSED | RIGHT_ALT_PRESSED);
  for (WORD n = 0; n < (key.wRepeatCount ? key.wRepeatCount : 1); ++n) {
    // Ctrl-C and Ctrl-Break as keys: what Windows gives with processed input off.
    if (ch == 3 || key.wVirtualKeyCode == VK_CANCEL) {
      SignalBreak();
      return;
    }
    // Alt held with a letter or digit is the PC's Alt key; AltGr (which the
    // console reports as Ctrl and Alt) types its character.
    const std::uint8_t altScan = alt && !ctrl && ch < 0x80 ? AltScan(static_cast<char>(ch)) : 0;
    if (ch == KeyTab && shift) {
      PushKeyCode(0);
      PushKeyCode(ScanShiftTab);
    } else if (altScan != 0) {
      PushKeyCode(0);
      PushKeyCode(altScan);
    } else if (ch != 0) {
      // A character code page 437 lacks is dropped.
      if (auto code = UnicodeToCp437(ch)) PushKeyCode(*code);
    } else if (std::uint8_t scan = extendedScan(key.wVirtualScanCode, shift, ctrl, alt)) {
      PushKeyCode(0);
      PushKeyCode(scan);
    }
  }
}

// Ctrl-C and Ctrl-Break as control events (what wine delivers, even with
// processed input off). The handler runs on a thread of its own: it only
// raises a flag and wakes the wait.
BOOL WINAPI onControl(DWORD type) {
  if (type != CTRL_C_EVENT && type != CTRL_BREAK_EVENT) return FALSE;
  breakRequested = true;
  if (Setup.wake) SetEvent(Setup.wake);
  return TRUE;
}

bool takeBreak() {
  if (!breakRequested.exchange(false)) return false;
  SignalBreak();
  return true;
}

// How many bytes or key events the key queue has room for; none are read
// while it is full.
int inputRoom() { return KeyQueueRoom() / MostCodesPerByte - 1; }

// Standard input that is no console (a pipe or a file) carries a terminal's
// bytes, decoded as on a terminal. False when it has ended.
bool pollStream(int timeoutMs) {
  if (Setup.inputEnded) return false;
  DecodedKeys keys;
  DWORD available = 0;
  const int room = inputRoom();
  if (room <= 0) {
    if (timeoutMs > 0) Sleep(static_cast<DWORD>(timeoutMs));
    return true;
  }
  if (!Setup.early.empty()) {
    const std::size_t taken = std::min(static_cast<std::size_t>(room), Setup.early.size());
    for (std::size_t i = 0; i < taken; ++i)
      FeedKeyByte(Setup.decoder, static_cast<unsigned char>(Setup.early[i]), keys);
    Setup.early.erase(0, taken);
    HandKeys(keys);
    return true;
  }
  int escapeWait = KeyWaitMs(Setup.decoder);
  if (escapeWait >= 0 && (timeoutMs < 0 || escapeWait < timeoutMs)) timeoutMs = escapeWait;
  // A pipe can be asked what it holds; a file always has its bytes ready.
  if (timeoutMs >= 0 && PeekNamedPipe(Setup.in, nullptr, 0, nullptr, &available, nullptr) && available == 0) {
    Sleep(static_cast<DWORD>(timeoutMs));
    KeySilence(Setup.decoder, timeoutMs, keys);
    HandKeys(keys);
    return true;
  }
  unsigned char buffer[256];
  DWORD got = 0;
  const DWORD most = room < static_cast<int>(sizeof buffer) ? static_cast<DWORD>(room) : sizeof buffer;
  if (!ReadFile(Setup.in, buffer, most, &got, nullptr) || got == 0) {
    KeyInputEnded(Setup.decoder, keys);
    HandKeys(keys);
    Setup.inputEnded = true;
    return !keys.codes.empty() || keys.ctrlBreak;
  }
  for (DWORD i = 0; i < got; ++i) FeedKeyByte(Setup.decoder, buffer[i], keys);
  HandKeys(keys);
  return true;
}

// Reads the console events waiting; true when a key or a break came.
bool readEvents(const ConsoleGrid& grid) {
  INPUT_RECORD records[64];
  DWORD got = 0;
  const int room = inputRoom();
  const DWORD most = room < 64 ? static_cast<DWORD>(room) : 64;
  if (!ReadConsoleInputW(Setup.in, records, most, &got)) return false;
  bool keys = false;
  for (DWORD i = 0; i < got; ++i) {
    if (records[i].EventType == KEY_EVENT && records[i].Event.KeyEvent.bKeyDown) {
      decodeKey(records[i].Event.KeyEvent);
      keys = true;
    } else if (records[i].EventType == WINDOW_BUFFER_SIZE_EVENT) {
      Shown.valid = false;  // the console may have lost what it showed
      drawGrid(grid);
    }
  }
  return keys;
}

// The grid up to the cursor as lines of text at the console's own cursor
// (before the program's screen is drawn).
void writeGridAsText(const ConsoleGrid& grid) {
  for (int r = 1; r <= grid.row; ++r) {
    int end = r < grid.row ? ScreenColumns : grid.column - 1;
    if (r < grid.row)
      while (end > 0 && grid.cells[r - 1][end - 1] == Cell{}) --end;
    std::wstring text;
    for (int c = 0; c < end; ++c) text.push_back(glyph(grid.cells[r - 1][c].ch));
    if (r < grid.row) text += L"\r\n";
    DWORD written = 0;
    if (!text.empty()) WriteConsoleW(Setup.out, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
  }
}

// Input that is no console is read before anything is shown: keys piped in
// are the menu's, but input that ends before its first byte holds none, and
// the menu is not started at all (a container's build, a service).
void awaitFirstInput() {
  char buffer[256];
  DWORD got = 0;
  if (ReadFile(Setup.in, buffer, sizeof buffer, &got, nullptr) && got > 0) {
    Setup.early.assign(buffer, got);
    return;
  }
  std::fputs(NoKeysReport().c_str(), stderr);
  std::exit(ExitNoKeys);
}

}  // namespace

void TerminalStart() {
  Setup.in = GetStdHandle(STD_INPUT_HANDLE);
  Setup.inIsConsole = GetConsoleMode(Setup.in, &Setup.inMode);
  if (!Setup.inIsConsole) awaitFirstInput();
  Setup.out = GetStdHandle(STD_OUTPUT_HANDLE);
  CONSOLE_SCREEN_BUFFER_INFO info{};
  Setup.outIsConsole = GetConsoleScreenBufferInfo(Setup.out, &info);
  if (!Setup.outIsConsole) {
    // Output redirected: the screen is still drawn on the console, if any.
    HANDLE console = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                 OPEN_EXISTING, 0, nullptr);
    if (console != INVALID_HANDLE_VALUE && GetConsoleScreenBufferInfo(console, &info)) {
      Setup.out = console;
      Setup.outIsConsole = true;
    }
  }
  if (Setup.outIsConsole) {
    GetConsoleMode(Setup.out, &Setup.outMode);
    GetConsoleCursorInfo(Setup.out, &Setup.cursor);
    Setup.attributes = info.wAttributes;
  }
  if (Setup.inIsConsole) {
    // Keys one by one, no echo; Ctrl-C as a key (Windows) or as a control
    // event (wine); window size changes reported for a redraw.
    DWORD mode = ENABLE_EXTENDED_FLAGS | ENABLE_WINDOW_INPUT | (Setup.inMode & ENABLE_QUICK_EDIT_MODE);
    SetConsoleMode(Setup.in, mode);
  }
  Setup.wake = CreateEventW(nullptr, FALSE, FALSE, nullptr);
  SetConsoleCtrlHandler(onControl, TRUE);
  Shown = Drawn{};
  Saved = SavedWindow{};
}

void TerminalScreenSaved(const ConsoleGrid& grid) {
  if (!Setup.outIsConsole || Shown.drawing) return;
  // What the program wrote before the save goes onto the operator's screen
  // as text, as it would on the PC, and that screen is what the orderly end
  // gives back.
  writeGridAsText(grid);
  CONSOLE_SCREEN_BUFFER_INFO info{};
  if (GetConsoleScreenBufferInfo(Setup.out, &info)) {
    Saved.window = info.srWindow;
    Saved.cursor = info.dwCursorPosition;
    COORD size{static_cast<SHORT>(info.srWindow.Right - info.srWindow.Left + 1),
               static_cast<SHORT>(info.srWindow.Bottom - info.srWindow.Top + 1)};
    Saved.cells.resize(static_cast<std::size_t>(size.X) * static_cast<std::size_t>(size.Y));
    SMALL_RECT area = info.srWindow;
    Saved.taken = ReadConsoleOutputW(Setup.out, Saved.cells.data(), size, COORD{0, 0}, &area);
    // The program's screen is the window's top-left 80 x 25, the rest blank.
    Shown.origin = COORD{info.srWindow.Left, info.srWindow.Top};
    DWORD done = 0;
    for (SHORT y = info.srWindow.Top; y <= info.srWindow.Bottom; ++y) {
      COORD at{info.srWindow.Left, y};
      FillConsoleOutputCharacterW(Setup.out, L' ', static_cast<DWORD>(size.X), at, &done);
      FillConsoleOutputAttribute(Setup.out, 0x07, static_cast<DWORD>(size.X), at, &done);
    }
  }
  Shown.drawing = true;
  Shown.valid = false;
  drawGrid(grid);
}

void TerminalFlush(const ConsoleGrid& grid) {
  takeBreak();
  drawGrid(grid);
  if (Shown.bell && Setup.outIsConsole) {
    // Processed output sounds the bell and prints nothing.
    DWORD written = 0;
    WriteConsoleW(Setup.out, L"\a", 1, &written, nullptr);
  }
  Shown.bell = false;
}

void TerminalBell() { Shown.bell = true; }

namespace {

// How long one wait may last: up to the deadline (-1: none), and while cells
// blink no longer than to their next turn.
DWORD consoleWait(std::int64_t deadline, bool blinking) {
  const std::int64_t now = RealMilliseconds();
  DWORD wait = INFINITE;
  if (deadline >= 0) wait = static_cast<DWORD>(deadline > now ? deadline - now : 0);
  if (!blinking) return wait;
  const DWORD toToggle = static_cast<DWORD>(BlinkHalfPeriodMs - now % BlinkHalfPeriodMs);
  return toToggle < wait ? toToggle : wait;
}

// Waits for console input, when it is read, or for the control handler's
// wake-up; gives what ended the wait.
DWORD waitForConsole(bool reading, DWORD wait) {
  if (reading) {
    HANDLE handles[2] = {Setup.in, Setup.wake};
    return WaitForMultipleObjects(Setup.wake ? 2 : 1, handles, FALSE, wait);
  }
  if (Setup.wake)
    WaitForSingleObject(Setup.wake, wait);
  else
    Sleep(wait);
  return WAIT_TIMEOUT;
}

}  // namespace

bool TerminalPollInput(const ConsoleGrid& grid, int timeoutMs) {
  if (takeBreak()) return true;
  if (!Setup.inIsConsole) return pollStream(timeoutMs);
  const std::int64_t deadline = timeoutMs < 0 ? -1 : RealMilliseconds() + timeoutMs;
  for (;;) {
    const bool blinking = Shown.drawing && anyBlinking(grid);
    // While the key queue is full only a break can end the wait early.
    const bool reading = inputRoom() > 0;
    const DWORD woke = waitForConsole(reading, consoleWait(deadline, blinking));
    if (takeBreak()) return true;
    if (woke == WAIT_FAILED) return false;
    if (reading && woke == WAIT_OBJECT_0 && readEvents(grid)) return true;
    if (blinking) drawGrid(grid);
    if (deadline >= 0 && RealMilliseconds() >= deadline) return true;
  }
}

void TerminalEnd(const ConsoleGrid& grid, int code, EndKind kind, const std::string& farewell) {
  if (Setup.outIsConsole) {
    if (kind == EndKind::Restored && Saved.taken) {
      COORD size{static_cast<SHORT>(Saved.window.Right - Saved.window.Left + 1),
                 static_cast<SHORT>(Saved.window.Bottom - Saved.window.Top + 1)};
      SMALL_RECT area = Saved.window;
      WriteConsoleOutputW(Setup.out, Saved.cells.data(), size, COORD{0, 0}, &area);
      SetConsoleCursorPosition(Setup.out, Saved.cursor);
    } else {
      // The last screen stays, blinking cells shown; what comes after it
      // goes below its last used row.
      Shown.shapeValid = true;  // the operator's own shape comes back below
      if (Shown.drawing) {
        drawGrid(grid, true);
        int below = LastUsedRow(grid);
        SetConsoleCursorPosition(
            Setup.out, COORD{Shown.origin.X, static_cast<SHORT>(Shown.origin.Y + (below > 0 ? below - 1 : 0))});
        DWORD written = 0;
        if (below > 0) WriteConsoleW(Setup.out, L"\r\n", 2, &written, nullptr);
      } else {
        writeGridAsText(grid);
      }
    }
    SetConsoleCursorInfo(Setup.out, &Setup.cursor);
    SetConsoleTextAttribute(Setup.out, Setup.attributes);
    SetConsoleMode(Setup.out, Setup.outMode);
  }
  if (Setup.inIsConsole) SetConsoleMode(Setup.in, Setup.inMode);
  SetConsoleCtrlHandler(onControl, FALSE);
  if (!farewell.empty()) std::fprintf(stderr, "%s\n", farewell.c_str());
  std::exit(code);
}
