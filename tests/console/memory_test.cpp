// The program's end when the memory runs out for real: the report is made
// with the memory set aside at the start.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "runtime/runtime.h"
#include "support/memory_console.h"

#ifndef _WIN32
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace {

// The address sanitizer reserves more address space than any small limit
// allows, and ends the program itself when an allocation fails.
#if defined(__SANITIZE_ADDRESS__)
#define GLIX_HEAP_FILLS_FOR_REAL 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define GLIX_HEAP_FILLS_FOR_REAL 0
#endif
#endif
// Under an emulator the address space holds the emulator too, which a cap
// leaves without memory of its own.
#if defined(GLIX_UNDER_EMULATOR)
#define GLIX_HEAP_FILLS_FOR_REAL 0
#endif
#ifndef GLIX_HEAP_FILLS_FOR_REAL
#define GLIX_HEAP_FILLS_FOR_REAL 1
#endif

#ifndef _WIN32
// The address space the process has mapped now, in bytes; 0 when unknown.
std::size_t mappedBytes() {
  std::FILE* statm = std::fopen("/proc/self/statm", "r");
  if (!statm) return 0;
  unsigned long pages = 0;
  const bool read = std::fscanf(statm, "%lu", &pages) == 1;
  std::fclose(statm);
  return read ? pages * static_cast<std::size_t>(sysconf(_SC_PAGESIZE)) : 0;
}

// In a child whose address space is capped a little above what it has, the
// heap is filled with blocks from 1 MiB down to 16 bytes, until not even
// the smallest is left; then an allocation of the program's runs out. The
// report needs memory of its own to be made, and must be made all the same.
TEST(OutOfMemory, TheReportIsMadeWhenNoMemoryIsLeftAtAll) {
  if (!GLIX_HEAP_FILLS_FOR_REAL) GTEST_SKIP() << "the address sanitizer or the emulator ends the program itself";
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    StartMemoryConsole();
    ReportOutOfMemory();
    const std::size_t mapped = mappedBytes();
    if (mapped == 0) _exit(90);
    const rlim_t cap = mapped + (rlim_t{64} << 20);
    const rlimit little = {cap, cap};
    if (setrlimit(RLIMIT_AS, &little) != 0) _exit(90);
    // malloc, not new: the filling must not reach the program's handler.
    void* chain = nullptr;
    for (std::size_t size = std::size_t{1} << 20; size >= 16; size /= 2) {
      while (void* block = std::malloc(size)) {
        *static_cast<void**>(block) = chain;
        chain = block;
      }
    }
    // A size the compiler cannot know, so that the allocation is made.
    volatile std::size_t small = 256;
    const int code = ExitCodeOf([&] { ::operator delete(::operator new(small)); });
    while (chain) {
      void* next = *static_cast<void**>(chain);
      std::free(chain);
      chain = next;
    }
    const std::string report = "Runtime error 8 at memory allocation.\n";
    const bool reported = ScreenDump().substr(0, report.size()) == report;
    _exit(code == 8 && reported ? 0 : code == 8 ? 91 : 92);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
  EXPECT_EQ(WEXITSTATUS(status), 0) << "90: no limit could be set; 91: not the report; 92: another exit code";
}
#endif

}  // namespace
