#pragma once

#include <algorithm>
#include <chrono>
#include <cmath>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "base/System.h"

/// What the floor and the game are both measured with. All inline, because the floor links none of the project.
namespace pulselane::Gauges {

/// Of a clock that all processes share.
inline double NowMs() { return SteadySeconds() * 1000; }

/// The value that `share` of the samples do not exceed. There must be at least one.
inline double Percentile(std::vector<double> samples, double share) {
  std::ranges::sort(samples);
  return samples.at(std::lround(share * static_cast<double>(samples.size() - 1)));
}

inline double Median(std::vector<double> samples) { return Percentile(std::move(samples), 0.5); }

inline double StatusMegabytes(std::string_view label) {
  std::ifstream status("/proc/self/status");
  std::string word;
  while (status >> word && word != label) {
  }
  double kilobytes = 0;
  status >> kilobytes;
  return kilobytes / 1024;
}

inline double ResidentMegabytes() { return StatusMegabytes("VmRSS:"); }
inline double PeakMegabytes() { return StatusMegabytes("VmHWM:"); }

}  // namespace pulselane::Gauges
