// What a line of the log file costs when a stack trace follows it, as it does by default once file output is on.
// An assert writes to the file alone, so no console line is timed with it.

#include <algorithm>
#include <chrono>
#include <vector>

#include <benchmark/benchmark.h>

#include "base/files/TemporaryFolder.h"
#include "framework/services/log/Log.h"

namespace pulselane {
namespace {

double MicrosecondsOf(auto write) {
  const auto start = std::chrono::steady_clock::now();
  write();
  return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
}

void LogFileLineWithStack(benchmark::State& state) {
  const TemporaryFolder folder;
  Log::Configure({.EnableSaveToFile = true, .LogFileDir = folder.Path().string() + "/"});
  // The first line opens the file and meets every frame of this stack.
  const double first = MicrosecondsOf([] { Log::Assert(false, "first", {}); });

  std::vector<double> times;
  for (auto _ : state) times.push_back(MicrosecondsOf([] { Log::Assert(false, "line", {}); }));
  std::ranges::nth_element(times, times.begin() + times.size() / 2);
  state.counters["first_us"] = first;
  state.counters["median_us"] = times[times.size() / 2];
  Log::Configure({});
}

BENCHMARK(LogFileLineWithStack)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace pulselane
