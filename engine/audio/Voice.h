#pragma once

#include <limits>
#include <memory>
#include <span>

#include "engine/audio/Waveform.h"

namespace pulselane {

/// One sound as it is being heard. Times are seconds on the sound output's timeline.
///
/// A voice has no cursor: its position is a function of time. So the main thread knows where every sound is without
/// asking the audio thread, and any stretch of the timeline can be mixed, or skipped, by anyone.
struct Voice {
  std::shared_ptr<const Waveform> Wave;
  double StartTime = 0;                                      ///< Silent before this.
  double EndTime = std::numeric_limits<double>::infinity();  ///< Silent from this on.
  /// Seconds over which it rises from silence at `StartTime`, and falls to silence by `EndTime`: a sound cut off at
  /// full level would click.
  double FadeIn = 0;
  double FadeOut = 0;
  double AnchorTime = 0;
  /// Seconds into the wave at `AnchorTime`. Below 0, the voice is waiting to begin: it is silent until it reaches 0.
  double AnchorPosition = 0;
  double Pitch = 1;
  bool Loop = false;
  float LeftGain = 1;
  float RightGain = 1;

  /// Seconds into the wave; below 0 before it has begun. Unless it loops, this runs on past the end.
  double PositionAt(double time) const;
  /// When it is first heard.
  double BeginsAt() const;
};

/// Fills `stereo` (left and right interleaved) with the sum of the voices from `time` on. Allocates nothing.
void MixVoices(std::span<const Voice> voices, double time, double sampleRate, std::span<float> stereo);

}  // namespace pulselane
