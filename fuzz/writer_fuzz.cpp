// Random texts through the writer on the in-memory console, split into
// several writer calls as texts from files and from the keyboard arrive.
// Nothing may crash, the cursor never leaves the grid and the interpreter's
// state stays within its bounds, whatever the texts held.
//
// Input layout (FuzzedDataProvider): texts of up to 255 characters, each
// ended by a backslash and one more character ("\\" is a backslash); the
// bits of the input's last bytes choose WriteCodesLn over WriteCodes.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>

#include "console/console.h"
#include "fuzz_check.h"
#include "output/ansi.h"
#include "output/ansi_state.h"
#include "output/writer.h"
#include "support/memory_console.h"

namespace {

void checkConsole() {
  RequireCursorOnGrid();
  Require(LastForegroundCode() >= 0 && LastForegroundCode() <= 7, "the last foreground beyond the colour tables");
  const ShortText& gathered = GatheredSequence();
  Require(gathered.size() <= ShortTextMax, "the gathered sequence longer than a text");
  Require(gathered.empty() || gathered.front() == '[', "the gathered sequence not starting with [");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // A fresh console and interpreter for every input, as at program start.
  ResetMemoryConsole();
  ConsoleStart();
  StartEscapeInterpreter();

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
  return 0;
}
