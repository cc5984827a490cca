#pragma once

#include <limits>

namespace pulselane {

/// Decides which stretch of time each buffer of a sound device holds, so that the sound stays with the steady clock
/// that the game sums its frames from. A device's own clock runs a little fast or slow, which is made up for by an
/// inaudible change of speed; time that it loses outright, in a stall, is skipped.
///
/// A buffer holds the stretch that has just gone by, so a sound is heard with the same delay whenever it was started.
class BufferSchedule {
 public:
  /// Where a buffer lies on the timeline.
  struct Stretch {
    double Start;
    double FramesPerSecond;
  };

  /// For a device that opens at `start` on the timeline.
  explicit BufferSchedule(double start = 0) : mixedUntil_(start) {}

  /// The stretch for the buffer that the device asks for at `now`. The first one starts at the start.
  Stretch Next(double now, int frames, int sampleRate);

 private:
  void Correct();

  double mixedUntil_;
  double speed_ = 1;
  double leastLag_ = std::numeric_limits<double>::infinity();
  int buffersWatched_ = 0;
};

}  // namespace pulselane
