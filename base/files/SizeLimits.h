#pragma once

#include <cstdint>

/// The most that each kind of file may hold when the game reads it, from the disk or from the web. A reader refuses
/// more, so that a file without an end, or one put in the way, cannot use up the memory. docs/startup.md has the table.
namespace pulselane {

/// A chart of 100,000 notes is some 7 MB.
inline constexpr std::uintmax_t kMaxChartSize = std::uintmax_t{32} << 20;
/// A list of thousands of songs is a few megabytes.
inline constexpr std::uintmax_t kMaxSongListSize = std::uintmax_t{16} << 20;
/// The profile of a player who has every song of a large catalogue is some hundred kilobytes.
inline constexpr std::uintmax_t kMaxStoreSize = std::uintmax_t{16} << 20;
/// A cover is a few hundred kilobytes, and decoding a picture costs memory many times its size.
inline constexpr std::uintmax_t kMaxPictureSize = std::uintmax_t{16} << 20;
/// The remote tuning file holds a few pairs.
inline constexpr std::uintmax_t kMaxTuningSize = std::uintmax_t{1} << 20;
/// The manifest of the asset bundles lists every bundle with its hash.
inline constexpr std::uintmax_t kMaxManifestSize = std::uintmax_t{64} << 20;
/// Audio, preinstalled files, tables and anything else: enough for a song of an hour.
inline constexpr std::uintmax_t kMaxReadSize = std::uintmax_t{256} << 20;

}  // namespace pulselane
