#pragma once

#include <functional>
#include <string_view>
#include <vector>

namespace pulselane {

/// One record of a chart. Times are milliseconds from the start of the song.
struct SoundNoteConfig {
  /// Kept on purpose: comparable, so that a test can check what a chart yields.
  bool operator==(const SoundNoteConfig&) const = default;

  int Time = 0;
  /// 0 for a short note.
  int Endtime = 0;
  int TrackId = 0;
  /// 1 for an obstacle.
  int Obstacle = 0;
  /// 1 for a note that changes the colour theme.
  int Change = 0;
};

/// The records of a chart file, which is a JSON array of them or an object with one in each member, in the order of the
/// text. Kept on purpose: throws `FormatError`, naming the record, for one that could not be played: a field that is no
/// integer, or a lane that `hasLane` denies. A hold that ends before it starts is taken as it is: it arrives unjudged.
std::vector<SoundNoteConfig> ParseChart(std::string_view text, const std::function<bool(int)>& hasLane);

}  // namespace pulselane
