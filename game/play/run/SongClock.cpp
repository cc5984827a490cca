#include "game/play/run/SongClock.h"

#include <algorithm>
#include <utility>

#include "engine/host/Clock.h"

namespace pulselane {

float SongClock::Step(int audioTime) {
  const double step = audioStepsLeft_ > 0 ? StepByAudio(audioTime) : StepByFrame();
  time_ += step;
  return static_cast<float>(step);
}

void SongClock::Pause() {
  if (!pausedAt_) pausedAt_ = Clock::GameTimeNow();
}

void SongClock::Resume() {
  if (pausedAt_) countedUpTo_ += Clock::GameTimeNow() - *pausedAt_;
  pausedAt_.reset();
}

double SongClock::StepByAudio(int audioTime) {
  --audioStepsLeft_;
  countedUpTo_ = Clock::GameTimeNow();
  return audioTime - std::exchange(lastAudioTime_, audioTime);
}

double SongClock::StepByFrame() {
  // Right after a pause the count may already be past the start of this frame.
  const double seconds = std::max(0.0, Clock::GameTime() - countedUpTo_);
  countedUpTo_ += seconds;
  return seconds * 1000;
}

}  // namespace pulselane
