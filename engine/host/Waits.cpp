#include "engine/host/Waits.h"

#include "engine/host/Clock.h"

namespace pulselane {
namespace {

/// A wait of a whole number of frames must not take one more because of a rounding error.
constexpr double kFrameRounding = 1e-6;

}  // namespace

bool WaitForSeconds::KeepWaiting() {
  waited_ += Clock::DeltaTime();
  if (waited_ + kFrameRounding < seconds_) return true;
  waited_ = 0;
  return false;
}

WaitForRealSeconds::WaitForRealSeconds(double seconds) : due_(Clock::RealTime() + seconds) {}

bool WaitForRealSeconds::KeepWaiting() { return Clock::RealTime() + kFrameRounding < due_; }

}  // namespace pulselane
