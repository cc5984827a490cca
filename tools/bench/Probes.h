#pragma once

#include <filesystem>
#include <map>
#include <string>

#include "base/json/Json.h"

namespace pulselane {

/// How much of everything is measured. The defaults are the sizes that the budgets name.
struct Workload {
  /// Just enough to take every path.
  static Workload Quick();

  int Launches = 9;
  int FloorFrames = 1000;
  int SongFrames = 100'000;
  int Pauses = 10;
  int MenuSongs = 500;
  int ScrollFrames = 600;
  int ChartNotes = 100'000;
  int Restarts = 100;
};

/// One measurement, made in a process of its own so that it inherits no memory and no warm caches. It gives its
/// figures by name: times in milliseconds, memory in megabytes.
using Probe = Json (*)(const std::filesystem::path& dataFolder, const Workload& workload);

const std::map<std::string, Probe>& Probes();

}  // namespace pulselane
