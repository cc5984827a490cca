/*
 * Gathers real time as unspent and hands it to frames as scaled game time, from which fixed steps
 * are then taken one by one.
 */
#include "engine/host/Clock.h"

#include <utility>

#include "base/Error.h"
#include "base/Global.h"
#include "engine/host/Application.h"

namespace pulselane {
namespace {

/// Keeps a frame that ends exactly on a fixed step from missing it by a rounding error.
constexpr double kRounding = 1e-9;

}  // namespace

Clock& Clock::Get() { return Global<Clock>::Get(); }

double Clock::RealTime() { return Application::Get().Uptime(); }

double Clock::GameTimeNow() {
  Clock& clock = Get();
  clock.Sample();
  return clock.gameTime_ + clock.unspent_ * clock.scale_;
}

void Clock::SetTimeScale(float scale) {
  // Written as a negation so that NaN is refused too.
  if (!(scale >= 0)) throw ArgumentOutOfRangeError("The time scale cannot be negative.");
  Get().scale_ = scale;
}

void Clock::BeginFrame() {
  Sample();
  unscaledDelta_ = std::exchange(unspent_, 0);
  delta_ = unscaledDelta_ * scale_;
  gameTime_ += delta_;
  ++frame_;
}

void Clock::SetPaused(bool paused) {
  // Time up to this instant still counts under the old state, so it is sampled before the flag
  // changes.
  Sample();
  paused_ = paused;
}

// At game time 0.05 with no steps taken, those to 0.02 and 0.04 are granted and the one to 0.06 is
// refused.
bool Clock::TakeFixedStep() {
  if (FixedTime() + kFixedStep > gameTime_ + kRounding) return false;
  ++fixedSteps_;
  return true;
}

void Clock::Sample() {
  const double now = RealTime();
  if (!paused_) unspent_ += now - sampledAt_;
  sampledAt_ = now;
}

}  // namespace pulselane
