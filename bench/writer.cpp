// The writer's throughput into the grid: megabytes per second of text
// through WriteCodes on the in-memory console (no terminal: the grid alone),
// plain text and text thick with colour codes, in lines of 79 characters as
// the program's own texts and LORD's lines come.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "console/console.h"
#include "output/ansi.h"
#include "output/writer.h"
#include "support/memory_console.h"

namespace {

std::vector<ShortText> plainLines() {
  std::vector<ShortText> lines;
  for (int i = 0; i < 64; ++i) {
    ShortText line;
    while (line.size() < 79) line += static_cast<char>('a' + (line.size() + i) % 26);
    lines.push_back(line);
  }
  return lines;
}

// A colour code before every word, as LORD's news and bar lines have them.
std::vector<ShortText> colouredLines() {
  const char codes[] = "0123456789!@#$%";
  std::vector<ShortText> lines;
  for (int i = 0; i < 64; ++i) {
    ShortText line;
    for (int word = 0; line.size() + 8 <= 79; ++word) {
      line += '`';
      line += codes[(i + word) % 15];
      line += "word ";
    }
    lines.push_back(line);
  }
  return lines;
}

void writeLines(benchmark::State& state, const std::vector<ShortText>& lines) {
  ResetMemoryConsole();
  ConsoleStart();
  StartEscapeInterpreter();
  std::int64_t bytes = 0;
  for (auto _ : state) {
    for (const ShortText& line : lines) {
      WriteCodesLn(line);
      bytes += static_cast<std::int64_t>(line.size()) + 2;
    }
    // The in-memory console keeps a log of what it was given; keep it short.
    MemoryConsoleLog().clear();
  }
  state.SetBytesProcessed(bytes);
}

void WritePlain(benchmark::State& state) { writeLines(state, plainLines()); }
void WriteColourCodes(benchmark::State& state) { writeLines(state, colouredLines()); }

BENCHMARK(WritePlain);
BENCHMARK(WriteColourCodes);

}  // namespace
