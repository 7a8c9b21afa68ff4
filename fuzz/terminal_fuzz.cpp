// Random input through the real terminal's two pure halves.
//
// Keys: bytes and silences of random lengths into the key decoder. Every
// extended key comes out whole (0 and a scan code), no byte gives more codes
// than the terminals make room for, a begun sequence never grows without
// bound, and the end of input leaves nothing begun.
//
// Drawing: random cell changes, cursor moves, shapes and terminal sizes;
// every frame the renderer sends is replayed on a model terminal, which must
// then show the grid's window, and holds only the renderer's own sequences.
// The stream written before the program has a screen of its own and the
// rows left on the normal screen at the end hold only those sequences too.
//
// Input layout (FuzzedDataProvider): a first byte chooses the half; then
// operations, each a selector byte and its arguments.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "support/terminal_model.h"
#include "terminal/keys.h"
#include "terminal/render.h"
#include "terminal_bytes.h"

namespace {

void require(bool holds, const char* what) {
  if (holds) return;
  std::fprintf(stderr, "terminal_fuzz: %s\n", what);
  std::abort();
}

void checkCodes(const std::string& codes) {
  for (std::size_t i = 0; i < codes.size(); ++i) {
    if (codes[i] != 0) continue;
    require(i + 1 < codes.size(), "an extended key without its scan code");
    require(codes[i + 1] != 0, "scan code 0");
    ++i;
  }
}

void fuzzKeys(FuzzedDataProvider& input) {
  KeyDecoder decoder;
  while (input.remaining_bytes() > 0) {
    DecodedKeys out;
    std::size_t fed = 1;  // a silence counts as one step
    if (input.ConsumeBool()) {
      const auto bytes = input.ConsumeBytes<std::uint8_t>(input.ConsumeIntegralInRange(1, 16));
      for (std::uint8_t byte : bytes) FeedKeyByte(decoder, byte, out);
      fed = bytes.size();
    } else {
      KeySilence(decoder, input.ConsumeIntegralInRange(0, 100), out);
    }
    checkCodes(out.codes);
    // The terminals read no more bytes than the key queue has room for.
    require(out.codes.size() <= fed * MostCodesPerByte, "more codes than a byte may give");
    require(decoder.pending.size() <= 20, "a begun sequence grows without bound");
  }
  DecodedKeys out;
  KeyInputEnded(decoder, out);
  checkCodes(out.codes);
  require(decoder.pending.empty() && KeyWaitMs(decoder) == -1, "input ended with something begun");
}

void fuzzDrawing(FuzzedDataProvider& input) {
  ConsoleGrid grid;
  DrawnScreen drawn;
  TerminalView view;
  TerminalModel model;
  InlineState inlineOut;
  const auto requireOwn = [](const std::string& bytes, const char* renderer) {
    const std::string foreign = ForeignTerminalBytes(bytes);
    if (!foreign.empty()) std::fprintf(stderr, "terminal_fuzz: %s sent %s\n", renderer, foreign.c_str());
    require(foreign.empty(), "the renderer sent something other than its drawing");
  };
  while (input.remaining_bytes() > 0) {
    switch (input.ConsumeIntegralInRange(0, 6)) {
      case 0: {
        int row = input.ConsumeIntegralInRange(0, ScreenRows - 1);
        int column = input.ConsumeIntegralInRange(0, ScreenColumns - 1);
        grid.cells[row][column] = Cell{input.ConsumeIntegral<std::uint8_t>(), input.ConsumeIntegral<std::uint8_t>()};
        break;
      }
      case 1:
        grid.column = input.ConsumeIntegralInRange(1, ScreenColumns);
        grid.row = input.ConsumeIntegralInRange(1, ScreenRows);
        break;
      case 2:
        grid.shape = static_cast<CursorShape>(input.ConsumeIntegralInRange(0, 2));
        break;
      case 3:  // a resize, after which the terminal is drawn anew
        view.rows = input.ConsumeIntegralInRange(1, 40);
        view.columns = input.ConsumeIntegralInRange(1, 120);
        ResizeModel(model, view.rows, view.columns);
        drawn.valid = false;
        break;
      case 4:
        requireOwn(RenderInline(grid, inlineOut), "RenderInline");
        break;
      case 5:
        requireOwn(RenderRows(grid, LastUsedRow(grid)), "RenderRows");
        break;
      default: {
        const std::string bytes = RenderScreen(grid, drawn, view);
        requireOwn(bytes, "RenderScreen");
        FeedModel(model, bytes);
        require(model.error.empty(), "the model terminal did not understand the renderer");
        const int shown = std::min(ScreenRows, view.rows);
        const int columns = std::min(ScreenColumns, view.columns);
        require(grid.row >= drawn.top && grid.row < drawn.top + shown, "the cursor's row is not shown");
        for (int r = 1; r <= shown; ++r) {
          // A row the same to the byte shows the grid; only others are
          // looked at cell by cell (the terminal shows byte 0 as a blank).
          const Cell* gridRow = grid.cells[drawn.top + r - 2];
          if (std::memcmp(&model.at(r, 1), gridRow, static_cast<std::size_t>(columns) * sizeof(Cell)) == 0) continue;
          for (int c = 1; c <= columns; ++c) {
            Cell want = grid.cells[drawn.top + r - 2][c - 1];
            if (want.ch == 0) want.ch = ' ';
            require(model.at(r, c) == want, "the terminal does not show the grid");
          }
        }
        require(model.cursorVisible == (grid.shape != CursorShape::Hidden), "cursor visibility");
        if (model.cursorVisible)
          require(model.row == grid.row - drawn.top + 1 && model.column == std::min(grid.column, view.columns),
                  "the cursor is not where the grid has it");
      }
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  if (input.ConsumeBool())
    fuzzKeys(input);
  else
    fuzzDrawing(input);
  return 0;
}
