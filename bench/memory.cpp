// Peak memory of whole runs of the program over large registries: install
// (the scan and the append), status and uninstall (the listing, the filter
// and the replace), each a child process whose maximum resident set
// (getrusage's ru_maxrss, from wait4) is the figure, in KiB. Registries of
// 1 MB and 40 MB of short entries, and a sparse one of 1 GiB holding one
// line of zeros (a few kilobytes on disk). What a pass holds must not grow
// with the file: every run stays below 16 MB. One run each; the memory, not
// the time, is the measure.
#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

enum Registry { OneMegabyte, FortyMegabytes, SparseGigabyte };
const char* const Commands[] = {"install", "status", "uninstall"};

fs::path treeOf(int registry) {
  return fs::temp_directory_path() / ("glix-bench-memory-" + std::to_string(getpid())) / std::to_string(registry);
}

// A LORD tree with the module beside LORD, its GLIXCFG.CFG pointing there.
void makeTree(int registry) {
  const fs::path lord = treeOf(registry) / "L";
  fs::remove_all(treeOf(registry));
  fs::create_directories(lord / "QG");
  std::ofstream(lord / "LORD.EXE", std::ios::binary) << "MZ";
  std::ofstream(lord / "LOGNOW.TXT", std::ios::binary) << "  `2Old news.\r\n";
  std::ofstream bar(lord / "bar.txt", std::ios::binary);
  for (int i = 1; i <= 18; ++i) bar << "  bar line " << i << "\r\n";
  const fs::path registryPath = lord / "3RDPARTY.DAT";
  if (registry == SparseGigabyte) {
    std::ofstream(registryPath, std::ios::binary).close();
    fs::resize_file(registryPath, std::uintmax_t{1} << 30);
  } else {
    const std::uintmax_t size = registry == OneMegabyte ? 1u << 20 : 40u << 20;
    std::ofstream out(registryPath, std::ios::binary);
    char entry[64];
    for (long i = 0; static_cast<std::uintmax_t>(out.tellp()) < size; ++i) {
      const int length = std::snprintf(entry, sizeof entry, "C:\\D\\%07ld.EXE *\r\n`%%M%07ld\r\n", i, i);
      out.write(entry, length);
    }
  }
  fs::copy_file(GLIX_PROGRAM, lord / "QG" / "glixcfg");
  for (const char* name : {"GLIX.EXE", "GLIX.DOC", "FILE_ID.DIZ"}) std::ofstream(lord / "QG" / name) << name << "\r\n";
  std::ofstream(lord / "QG" / "GLIXCFG.CFG", std::ios::binary) << "../\r\n";
}

// Runs the program in the module's directory; its exit code and peak
// resident set.
int runProgram(int registry, const char* command, long& peakKiB) {
  const fs::path module = treeOf(registry) / "L" / "QG";
  const pid_t child = fork();
  if (child == 0) {
    if (chdir(module.c_str()) != 0) _exit(126);
    if (std::freopen("/dev/null", "w", stdout) == nullptr) _exit(126);
    std::vector<const char*> argv = {"./glixcfg", command};
    if (std::string(command) == "install") argv.push_back("--no-announce");
    argv.push_back(nullptr);
    execv("./glixcfg", const_cast<char* const*>(argv.data()));
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  if (child < 0 || wait4(child, &status, 0, &usage) != child) return -1;
  peakKiB = usage.ru_maxrss;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void PeakMemory(benchmark::State& state) {
  const int registry = static_cast<int>(state.range(0));
  const char* command = Commands[state.range(1)];
  // The tree is made before its install; status (which finds the entry at
  // the registry's end) and the uninstall follow on the same registry.
  if (state.range(1) == 0) makeTree(registry);
  long peakKiB = 0;
  int code = 0;
  for (auto _ : state) code = runProgram(registry, command, peakKiB);
  state.counters["peak_KiB"] = static_cast<double>(peakKiB);
  state.counters["registry_MiB"] =
      static_cast<double>(fs::file_size(treeOf(registry) / "L" / "3RDPARTY.DAT")) / (1 << 20);
  if (code != 0) state.SkipWithError(("exit code " + std::to_string(code)).c_str());
  if (state.range(1) == 2) fs::remove_all(treeOf(registry).parent_path() / std::to_string(registry));
}

void Cases(benchmark::internal::Benchmark* bench) {
  for (int registry : {OneMegabyte, FortyMegabytes, SparseGigabyte})
    for (int command = 0; command < 3; ++command) bench->Args({registry, command});
}

BENCHMARK(PeakMemory)->Apply(Cases)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
