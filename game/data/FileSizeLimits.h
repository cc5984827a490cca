#pragma once

#include <cstdint>

/// The most that each of the game's own kinds of file may hold when it is read, from the disk or from the web. A reader
/// refuses more, so that a file without an end, or one put in the way, cannot use up the memory. docs/startup.md has
/// the table.
namespace pulselane {

/// A chart of 100,000 notes is some 7 MB.
inline constexpr std::uintmax_t kMaxChartSize = std::uintmax_t{32} << 20;
/// A list of thousands of songs is a few megabytes.
inline constexpr std::uintmax_t kMaxSongListSize = std::uintmax_t{16} << 20;
/// The remote tuning file holds a few pairs.
inline constexpr std::uintmax_t kMaxTuningSize = std::uintmax_t{1} << 20;

}  // namespace pulselane
