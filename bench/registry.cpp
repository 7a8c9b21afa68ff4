// The registry passes on registries of 10^3 to 10^6 lines: the install's
// listing scan and the uninstall's filter (which lists every line, finds the
// module's entry at the end and rewrites the file), on a real file and the
// in-memory console, against `grep -v GLIX.EXE` on the same file as the
// reference for a bare line filter. Each reports its time per line; the
// time from one size to the next must grow by about ten (tools/bench.sh
// prints the steps). Each runs three times; the median counts.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "app/registry.h"
#include "console/console.h"
#include "files/append.h"
#include "files/directory.h"
#include "files/pass.h"
#include "output/ansi.h"
#include "support/memory_console.h"

namespace {

namespace fs = std::filesystem;

// A LORD directory per size, made once: other modules' entries and comment
// lines, and the module's entry as the last two lines.
struct Registries {
  fs::path dir = fs::temp_directory_path() / "glix-bench-registry";
  std::map<long, std::string> contents;
  Registries() { fs::create_directories(dir); }
  ~Registries() {
    std::error_code ignored;
    fs::remove_all(dir, ignored);
  }
  std::string lordDir(long lines) { return (dir / std::to_string(lines)).string() + "/"; }
  const std::string& content(long lines) {
    std::string& text = contents[lines];
    if (text.empty()) {
      for (long i = 0; i + 2 < lines; i += 3) {
        text += "; module " + std::to_string(i) + " of Other Places\r\n";
        text += "C:\\DOORS\\M" + std::to_string(i) + "\\M.EXE *\r\n";
        text += "`%Module `0number `2" + std::to_string(i) + "\r\n";
      }
      text += "QG\\GLIX.EXE *\r\n`%T`@he `%Q`@uarn `%G`@lix\r\n";
    }
    return text;
  }
  // The directory of that size opened, as a procedure opens LORD's.
  Directory open(long lines) {
    Directory opened;
    if (OpenDirectory(lordDir(lines), lordDir(lines), opened) != 0) std::abort();
    return opened;
  }
  std::string write(long lines) {
    fs::create_directories(lordDir(lines));
    const std::string path = lordDir(lines) + "3RDPARTY.DAT";
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << content(lines);
    return path;
  }
};

Registries& registries() {
  static Registries r;
  return r;
}

void start() {
  ResetMemoryConsole();
  ConsoleStart();
  StartEscapeInterpreter();
}

// Lines per second as items; tools/bench.sh turns them into time per line.
void perLine(benchmark::State& state, long lines) { state.SetItemsProcessed(state.iterations() * lines); }

void Scan(benchmark::State& state) {
  const long lines = state.range(0);
  registries().write(lines);
  start();
  Directory lordDir = registries().open(lines);
  for (auto _ : state) {
    AppendFile registry;
    if (!ScanRegistry(lordDir, registry)) EndPass(registry.file);
    MemoryConsoleLog().clear();
  }
  CloseDirectory(lordDir);
  perLine(state, lines);
}

void Filter(benchmark::State& state) {
  const long lines = state.range(0);
  start();
  registries().write(lines);
  Directory lordDir = registries().open(lines);
  for (auto _ : state) {
    state.PauseTiming();
    registries().write(lines);
    MemoryConsoleLog().clear();
    state.ResumeTiming();
    benchmark::DoNotOptimize(FilterRegistry(lordDir));
  }
  CloseDirectory(lordDir);
  perLine(state, lines);
}

void GrepV(benchmark::State& state) {
  const long lines = state.range(0);
  const std::string path = registries().write(lines);
  // Into a file: GNU grep writing to /dev/null stops at the first line it
  // would print.
  const std::string command = "grep -v GLIX.EXE '" + path + "' > '" + path + ".grep'";
  for (auto _ : state) benchmark::DoNotOptimize(std::system(command.c_str()));
  perLine(state, lines);
}

// 10^3 to 10^6 lines, three runs each, in real time.
void lineCounts(benchmark::internal::Benchmark* b) {
  b->RangeMultiplier(10)
      ->Range(1000, 1000000)
      ->Unit(benchmark::kMillisecond)
      ->UseRealTime()
      ->Repetitions(3)
      ->ReportAggregatesOnly(true);
}

BENCHMARK(Scan)->Apply(lineCounts);
BENCHMARK(Filter)->Apply(lineCounts);
BENCHMARK(GrepV)->Apply(lineCounts);

}  // namespace
