// Random texts through the writer on the in-memory console, split into
// several writer calls as texts from files and from the keyboard arrive.
// Nothing may crash, the cursor never leaves the grid, the interpreter's
// state stays within its bounds, and whatever the texts held, the bytes the
// terminal renderer makes of the grid are only its own drawing sequences
// and the cells' glyphs.
//
// Input layout (FuzzedDataProvider): texts of up to 255 characters, each
// ended by a backslash and one more character ("\\" is a backslash); the
// bits of the input's last bytes choose WriteCodesLn over WriteCodes.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "output/ansi.h"
#include "output/writer.h"
#include "platform/console.h"
#include "platform/render.h"
#include "support/memory_console.h"
#include "terminal_bytes.h"

namespace {

void require(bool holds, const char* what) {
  if (holds) return;
  std::fprintf(stderr, "writer_fuzz: %s (cursor %d,%d)\n", what, Screen.column, Screen.row);
  std::abort();
}

void checkConsole() {
  require(Screen.column >= 1 && Screen.column <= ScreenColumns, "cursor column off the grid");
  require(Screen.row >= 1 && Screen.row <= ScreenRows, "cursor row off the grid");
  require(ColourState.ForeIndex <= 7, "ForeIndex beyond the colour tables");
  require(EscapeBuffer.size() <= ShortTextMax, "EscapeBuffer longer than a text");
  require(EscapeBuffer.empty() || EscapeBuffer.front() == '[', "EscapeBuffer not starting with [");
}

void requireOnlyDrawing(const std::string& bytes, const char* renderer) {
  const std::string foreign = ForeignTerminalBytes(bytes);
  if (foreign.empty()) return;
  std::fprintf(stderr, "writer_fuzz: %s sent %s\n", renderer, foreign.c_str());
  std::abort();
}

// What the terminal is sent as the texts arrive: the changes after every
// call on a full-size terminal; after the last call, the screen on a smaller
// Linux console and as the stream written before the program has a screen
// of its own.
struct Terminals {
  DrawnScreen full;
  DrawnScreen small;
  InlineState stream;
};

void renderCall(Terminals& terminals, bool last) {
  requireOnlyDrawing(RenderScreen(Screen, terminals.full, TerminalView{}), "RenderScreen");
  if (!last) return;
  requireOnlyDrawing(RenderScreen(Screen, terminals.small, TerminalView{24, 79, true}), "RenderScreen (24 x 79)");
  requireOnlyDrawing(RenderInline(Screen, terminals.stream), "RenderInline");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // A fresh console and interpreter for every input, as at program start.
  ResetMemoryConsole();
  ConsoleStart();
  ResetAnsiForTests();

  Terminals terminals;

  FuzzedDataProvider input(data, size);
  while (input.remaining_bytes() > 0) {
    const bool withLineEnd = input.ConsumeBool();
    const ShortText text = input.ConsumeRandomLengthString(ShortTextMax);
    if (withLineEnd)
      WriteCodesLn(text);
    else
      WriteCodes(text);
    checkConsole();
    renderCall(terminals, input.remaining_bytes() == 0);
  }
  // The last screen left on the terminal at an end that keeps it showing.
  requireOnlyDrawing(RenderRows(Screen, LastUsedRow(Screen)), "RenderRows");
  return 0;
}
