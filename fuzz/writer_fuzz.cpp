// Random texts through the writer on the in-memory console, split into
// several writer calls as texts from files and from the keyboard arrive.
// Nothing may crash, the cursor never leaves the grid, and the interpreter's
// state stays within its bounds.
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

// The bytes the real terminal would be sent for this grid. The terminal
// renderer does not yet offer its drawing as a pure function of the grid;
// when it does, render Screen here (from a blank terminal) and the check
// below covers it: only the renderer's own drawing sequences may appear,
// whatever the texts held.
std::string renderedGrid() { return ""; }

void checkTerminalBytes() {
  const std::string foreign = ForeignTerminalBytes(renderedGrid());
  if (!foreign.empty()) std::fprintf(stderr, "writer_fuzz: terminal sent %s\n", foreign.c_str());
  require(foreign.empty(), "the renderer emitted something other than its drawing");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // A fresh console and interpreter for every input, as at program start.
  ChooseConsole(ConsoleKind::Memory);
  ResetMemoryConsole();
  ConsoleStart();
  ResetAnsiForTests();

  FuzzedDataProvider input(data, size);
  while (input.remaining_bytes() > 0) {
    const bool withLineEnd = input.ConsumeBool();
    const ShortText text = input.ConsumeRandomLengthString(ShortTextMax);
    if (withLineEnd)
      WriteCodesLn(text);
    else
      WriteCodes(text);
    checkConsole();
  }
  checkTerminalBytes();
  return 0;
}
