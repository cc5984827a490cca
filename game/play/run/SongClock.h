#pragma once

#include <optional>

namespace pulselane {

/// The time of a song that is playing, in milliseconds. Its first steps follow the audio position, to take up the sound
/// device's delay in starting. All later ones are frame time, which is smoother, and so nothing may get lost or be
/// counted twice: the sum is kept as a double. Kept on purpose: pauses are cut out at the instants at which the audio
/// stops and goes on, not at the nearest frames. So the first step after a pause can be shorter than its frame, which
/// holds the clock to the audio.
class SongClock {
 public:
  explicit SongClock(int startTime) : time_(startTime) {}

  float Time() const { return static_cast<float>(time_); }

  /// Moves on to this frame, and gives the length of the step.
  float Step(int audioTime);

  void Pause();
  void Resume();

 private:
  double StepByAudio(int audioTime);
  double StepByFrame();

  double time_;
  int audioStepsLeft_ = 3;
  int lastAudioTime_ = 0;
  // In seconds of game time.
  double countedUpTo_ = 0;
  std::optional<double> pausedAt_;
};

}  // namespace pulselane
