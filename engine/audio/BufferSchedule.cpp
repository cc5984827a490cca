#include "engine/audio/BufferSchedule.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace pulselane {
namespace {

// Requests come late or in bursts, but never early, so the least lag among a good many of them is the true one.
constexpr int kBuffersPerCorrection = 24;
constexpr double kCatchUpSeconds = 2;
constexpr double kMaxSpeedChange = 0.002;  // a thirtieth of a semitone
constexpr double kMaxLagSeconds = 0.015;

}  // namespace

BufferSchedule::Stretch BufferSchedule::Next(double now, int frames, int sampleRate) {
  const Stretch stretch{mixedUntil_, sampleRate / speed_};
  mixedUntil_ += frames / stretch.FramesPerSecond;
  leastLag_ = std::min(leastLag_, now - mixedUntil_);
  if (++buffersWatched_ == kBuffersPerCorrection) Correct();
  return stretch;
}

void BufferSchedule::Correct() {
  buffersWatched_ = 0;
  double lag = std::exchange(leastLag_, std::numeric_limits<double>::infinity());
  if (std::abs(lag) > kMaxLagSeconds) mixedUntil_ += std::exchange(lag, 0);
  speed_ = 1 + std::clamp(lag / kCatchUpSeconds, -kMaxSpeedChange, kMaxSpeedChange);
}

}  // namespace pulselane
