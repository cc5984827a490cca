#include <cstdlib>
#include <iostream>

#include <CLI/CLI.hpp>
#include <benchmark/benchmark.h>

#include "base/Error.h"
#include "base/files/TemporaryFolder.h"
#include "tools/bench/Budgets.h"
#include "tools/bench/Probes.h"

namespace pulselane {
namespace {

/// Where there is no display, windows open off screen and sound is mixed for a device that only keeps time.
void ChooseDevices(bool quick) {
  if (!quick && (std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY"))) return;
  setenv("SDL_VIDEODRIVER", "offscreen", false);
  setenv("SDL_AUDIODRIVER", "dummy", false);
}

void RunMicroBenchmarks(bool quick) {
  std::string words[] = {"bench", quick ? "--benchmark_min_time=0.001" : "--benchmark_min_time=0.5"};
  char* arguments[] = {words[0].data(), words[1].data()};
  int count = std::size(arguments);
  std::cout << '\n' << std::flush;
  benchmark::Initialize(&count, arguments);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
}

}  // namespace
}  // namespace pulselane

int main(int argc, char** argv) try {
  using namespace pulselane;
  bool quick = false;
  bool cleanBuild = false;
  bool microOnly = false;
  std::string probe;
  std::filesystem::path dataFolder;
  CLI::App parser("Measures the game, and prints each figure beside its budget. Takes a few minutes.", "bench");
  parser.add_flag("--quick", quick, "Only show that every measurement runs");
  parser.add_flag("--clean-build", cleanBuild, "Also time a build from nothing");
  parser.add_flag("--micro", microOnly, "Run only the micro-benchmarks");
  auto* probeOption = parser.add_option("--probe", probe, "Make one measurement in this process, as for a profiler")
                          ->check(CLI::IsMember(Probes()));
  parser.add_option("--data-dir", dataFolder, "The probe's data folder, which is kept")
      ->type_name("DIR")
      ->needs(probeOption);
  CLI11_PARSE(parser, argc, argv);

  ChooseDevices(quick);
  const TemporaryFolder scratch;
  if (!probe.empty()) {
    const Json figures =
        Probes().at(probe)(dataFolder.empty() ? scratch.Path() : dataFolder, quick ? Workload::Quick() : Workload());
    std::cout << figures.Write() << '\n';
    return 0;
  }
  if (!microOnly) MeasureBudgets(scratch.Path(), quick);
  if (cleanBuild) MeasureCleanBuild(scratch.Path(), PULSELANE_SOURCE_FOLDER);
  RunMicroBenchmarks(quick);
  return 0;
} catch (const std::exception& error) {
  std::cerr << "bench: " << pulselane::ErrorText(error) << '\n';
  return 1;
}
