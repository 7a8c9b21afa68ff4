// What a wait costs the processor: DelayHundredths(100) on the real clock,
// process CPU time against wall time. A wait that sleeps stays far under 5%;
// one that polls the clock holds a core for the whole second.
#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>

#include "console/console.h"
#include "input/pause.h"

namespace {

void DelayOneSecond(benchmark::State& state) {
  // The terminal's clock is the real one; without ConsoleStart no terminal
  // is needed and a wait is a plain sleep.
  double cpuSeconds = 0;
  double wallSeconds = 0;
  for (auto _ : state) {
    const std::clock_t cpuStart = std::clock();
    const auto wallStart = std::chrono::steady_clock::now();
    DelayHundredths(100);
    cpuSeconds += static_cast<double>(std::clock() - cpuStart) / CLOCKS_PER_SEC;
    wallSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
  }
  const double cpuPercent = wallSeconds > 0 ? 100 * cpuSeconds / wallSeconds : 0;
  state.counters["cpu_percent"] = cpuPercent;
  if (cpuPercent >= 5) state.SkipWithError("the wait spends 5% or more of its time on the processor");
}

BENCHMARK(DelayOneSecond)->Iterations(5)->UseRealTime()->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

}  // namespace
