#pragma once

#include <memory>

#include "game/play/chart/Chart.h"
#include "game/play/run/GameContext.h"
#include "tools/playtest/Driver.h"

namespace pulselane {

class TrackModel;

/// Plays the current run without a miss. It reads the chart, the song clock and the character's place, as a player who
/// knows the song would, and does nothing to the game but drag the pointer.
class Bot {
 public:
  /// The run must have been built. Someone else has to start it.
  explicit Bot(Driver& driver);

  /// Moves the pointer for the next frame. Allocates nothing, so it can run inside a measurement.
  void Steer();
  /// Steers and steps for `frames`, or until the run is paused or ends.
  void Play(int frames, double frameMs = Driver::kFrameMs);
  /// The same without a limit. Lifts the pointer, and tells whether the run has ended.
  bool PlayToEnd(double frameMs = Driver::kFrameMs);

 private:
  bool IsPlaying() const;
  bool IsBehind(const SoundNoteConfig& note) const;
  /// The first note that still needs the character; null when none is left.
  const SoundNoteConfig* NextNote();
  Vector2 DragTo(int lane) const;

  Driver& driver_;
  RunHandle run_;
  std::shared_ptr<const TrackModel> timeline_;
  float earlyWindow_;
  std::size_t nextNote_ = 0;
};

}  // namespace pulselane
