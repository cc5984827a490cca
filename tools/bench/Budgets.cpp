/*
 * Runs the benchmark programs as child processes, reads the JSON figures at the end of their
 * output and prints them in a table beside their budgets. `BudgetTable` has a method for each
 * section of that table. Its `Floor` has to run first, as it stores the frame time, launch time
 * and memory from which several later budgets are reckoned. A separate function times a
 * configuration and build of the whole project and prints it in the same form.
 */
#include "tools/bench/Budgets.h"

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <thread>

#include <fmt/format.h>

#include "base/files/Files.h"
#include "tools/bench/Gauges.h"
#include "tools/bench/Probes.h"
#include "tools/bench/Process.h"

namespace pulselane {
namespace {

// One sixtieth of a second, the limit for the 99th percentile of drawn frames.
constexpr double kFrameAt60Hz = 16.7;
// Scales the budget with the machine: a floor of 0.1 ms allows a median frame of 0.8 ms.
constexpr double kFloorsPerFrame = 8;
constexpr double kMostDrawCalls = 40;
/// Two medians of a few microseconds never come out equal.
constexpr double kSameCost = 1.25;
/// Above the floor's.
constexpr double kSongMegabytes = 40;
/// The 16 frames that the start-up's rules take after the first, at 60 Hz, and two more.
constexpr double kLaunchMilliseconds = 300;

void PrintHeading(std::string_view text) { fmt::print("\n{}\n", text); }

/// Without a budget, the figure is one that others are reckoned from.
void PrintFigure(std::string_view what, double figure, std::string_view unit, std::optional<double> budget = {},
                 std::string_view rule = {}) {
  // Counts and figures from 100 up get no decimals, those from 1 up get one, and smaller ones
  // three: 123.4 is printed as 123, 16.72 as 16.7 and 0.0423 as 0.042.
  const int decimals = unit.empty() || figure >= 100 ? 0 : figure >= 1 ? 1 : 3;
  fmt::print("  {:<34}{:>9.{}f} {:<2}", what, figure, decimals, unit);
  // Asks whether there is a budget, not whether it differs from zero: a budget of 0 is checked
  // like the others. A figure equal to its budget is within it.
  if (budget) {
    fmt::print("   {:<6}  budget {:.4g}{}{}{}{}", figure <= *budget ? "ok" : "MISSED", *budget, unit.empty() ? "" : " ",
               unit, rule.empty() ? "" : " = ", rule);
  }
  fmt::print("\n");
  // Shows each row as soon as it is measured, even if the output goes to a pipe.
  std::fflush(stdout);
}

double Figure(const Json& figures, std::string_view name) { return figures.At(name).AsDouble(); }

/// Gives the figures of a program that prints them as its last line.
Json FiguresOf(std::vector<std::string> command) {
  const std::string output = RunProcess(std::move(command));
  // Cuts at the last opening brace, so the figures must be one flat object; a nested one would be
  // cut in half. Without a brace, `substr` throws.
  return Json::Parse(output.substr(output.rfind('{')));
}

/// The table of budgets, a function for each row.
class BudgetTable {
 public:
  BudgetTable(std::filesystem::path scratchFolder, bool quick)
      : scratchFolder_(std::move(scratchFolder)), quick_(quick), workload_(quick ? Workload::Quick() : Workload()) {}

  // Later rows use the three members set here. Until this has run they are 0, and a budget such as
  // floor + 300 ms would be just 300 ms.
  void Floor() {
    floorLaunch_ = LaunchTime(FloorCommand(1));
    const Json floor = FiguresOf(FloorCommand(workload_.FloorFrames));
    floorFrame_ = Figure(floor, "median");
    floorMemory_ = Figure(floor, "peak");
    PrintHeading("The floor, on " + floor.At("device").AsString());
    PrintFigure("median frame", floorFrame_, "ms");
    PrintFigure("launch to the first frame", floorLaunch_, "ms");
    PrintFigure("peak memory", floorMemory_, "MB");
  }

  void UndrawnSong() const {
    const Json frames = Run("undrawn");
    PrintHeading("The densest song, " + frames.At("song").AsString() + ", not drawn");
    PrintFigure("median frame", Figure(frames, "median"), "ms", 0.1);
    PrintFigure("99th percentile", Figure(frames, "p99"), "ms", 1);
    // Zero is the budget here, so a single allocation in the median frame misses it.
    PrintFigure("allocations in the median frame", Figure(frames, "allocations"), "", 0);
  }

  void DrawnSong() const {
    const Json frames = Run("drawn");
    PrintHeading("The same song, drawn");
    PrintDrawnFrames(frames);
    PrintFigure("peak memory", Figure(frames, "peak"), "MB", floorMemory_ + kSongMegabytes,
                fmt::format("floor + {}", kSongMegabytes));
  }

  void Launch() const {
    const double launch = LaunchTime(ProbeCommand("launch"));
    PrintHeading("A launch that is not the first");
    PrintFigure("to the start hint", launch, "ms", floorLaunch_ + kLaunchMilliseconds,
                fmt::format("floor + {}", kLaunchMilliseconds));
  }

  void Drift() const {
    const Json figures = Run("drift");
    PrintHeading(fmt::format("The song clock, through stalls of 250 ms and {} pauses", workload_.Pauses));
    PrintFigure("drift from the audio", Figure(figures, "drift"), "ms", 17);
  }

  void Menu() const {
    const Json figures = Run("menu");
    PrintHeading(fmt::format("A menu of {} songs, opened and then scrolled", workload_.MenuSongs));
    PrintFigure("opening", Figure(figures, "open"), "ms", 300);
    PrintDrawnFrames(figures);
  }

  void LongChart() const {
    const Json figures = Run("chart");
    PrintHeading(fmt::format("A chart of {} notes", workload_.ChartNotes));
    PrintFigure("loading, with the rest of its run", Figure(figures, "load"), "ms", 300);
    // The reference comes from the same run of the probe and not from the floor. A short chart at
    // 0.04 ms allows 0.05 ms for the long one.
    PrintFigure("median frame", Figure(figures, "longFrame"), "ms", kSameCost * Figure(figures, "shortFrame"),
                fmt::format("{} x a short chart's", kSameCost));
  }

  void Restarts() const {
    const Json figures = Run("restarts");
    PrintHeading(fmt::format("{} restarts of a song", workload_.Restarts));
    // The sign is dropped because objects that disappear break the budget just like objects that
    // pile up. Memory keeps its sign below, so a process that shrinks is within budget.
    PrintFigure("change in the object count", std::abs(Figure(figures, "objects")), "", 0);
    PrintFigure("growth of memory", Figure(figures, "memory"), "MB", 5);
  }

 private:
  static std::vector<std::string> FloorCommand(int frames) {
    return {ExecutableFolder() / "bench_floor", std::to_string(frames)};
  }

  // Each probe gets a process of its own, so its peak memory is not mixed with another probe's,
  // and a data folder of its own. `--quick` is passed on so that the child picks the same workload
  // as this table.
  std::vector<std::string> ProbeCommand(const std::string& probe) const {
    std::vector<std::string> command{ExecutableFolder() / "bench", "--probe", probe, "--data-dir",
                                     scratchFolder_ / probe};
    if (quick_) command.emplace_back("--quick");
    return command;
  }

  Json Run(const std::string& probe) const { return FiguresOf(ProbeCommand(probe)); }

  /// The median time from the start of the process to the picture that it waits for.
  double LaunchTime(const std::vector<std::string>& command) const {
    RunProcess(command);  // The first launch installs the songs, and fills the driver's cache of shaders.
    // There must be at least one launch, as `Median` needs a sample.
    std::vector<double> times(workload_.Launches);
    for (double& time : times) {
      // The child reports a moment, not a duration. Taking the parent's start from it works
      // because both read a clock that processes share: 5000 here and 5240 in the child make 240
      // ms. What the child does after that moment is not counted.
      const double start = Gauges::NowMs();
      time = Figure(FiguresOf(command), "shownAt") - start;
    }
    return Gauges::Median(times);
  }

  // Holds for the song and the menu alike, and needs the floor's frame time.
  void PrintDrawnFrames(const Json& frames) const {
    PrintFigure("median frame", Figure(frames, "median"), "ms", kFloorsPerFrame * floorFrame_,
                fmt::format("{} x floor", kFloorsPerFrame));
    PrintFigure("99th percentile", Figure(frames, "p99"), "ms", kFrameAt60Hz);
    PrintFigure("most draw calls", Figure(frames, "drawCalls"), "", kMostDrawCalls);
  }

  std::filesystem::path scratchFolder_;
  bool quick_;
  Workload workload_;
  double floorFrame_ = 0;
  double floorLaunch_ = 0;
  double floorMemory_ = 0;
};

}  // namespace

void MeasureBudgets(const std::filesystem::path& scratchFolder, bool quick) {
  double load = 0;
  // Asks for the average over the last minute. If the call fails, `load` stays 0.
  getloadavg(&load, 1);
  fmt::print("{} cores, with a load of {:.1f} at the start\n", std::thread::hardware_concurrency(), load);
  if (quick) fmt::print("A quick run: its figures mean nothing.\n");

  BudgetTable table(scratchFolder, quick);
  // First, because the rows after it take their budgets from its figures.
  table.Floor();
  table.Launch();
  table.UndrawnSong();
  table.DrawnSong();
  table.Drift();
  table.Menu();
  table.LongChart();
  table.Restarts();
}

void MeasureCleanBuild(const std::filesystem::path& scratchFolder, const std::filesystem::path& sourceFolder) {
  // Nothing here empties this folder. The build counts as clean as long as the caller gives a
  // scratch folder without an earlier one.
  const std::string buildFolder = scratchFolder / "build";
  const double start = Gauges::NowMs();
  // Configuring lies within the measured time too. The variable is set through `env`, so it
  // reaches the two child processes and leaves this one as it was.
  RunProcess({"env", "CCACHE_DISABLE=1", "cmake", "-S", sourceFolder, "-B", buildFolder, "--preset", "default"});
  RunProcess({"env", "CCACHE_DISABLE=1", "cmake", "--build", buildFolder});
  PrintHeading("A clean build");
  PrintFigure("programs, content and tests", (Gauges::NowMs() - start) / 1000, "s", 240, "4 minutes on 8 cores");
}

}  // namespace pulselane
