/*
 * Opens the host's motor at most once, even if none is found, and passes it only durations above
 * zero, while listeners hear of every request.
 */
#include "engine/device/Vibration.h"

#include <utility>

#include "base/Global.h"
#include "engine/host/Application.h"

namespace pulselane {

Vibration& Vibration::Get() { return Global<Vibration>::Get(); }

void Vibration::Prepare() {
  if (!std::exchange(prepared_, true)) motor_ = Application::Get().GetHost().OpenVibrationMotor();
}

void Vibration::Vibrate(std::chrono::milliseconds duration) {
  Prepare();
  if (motor_ && duration.count() > 0) motor_->Run(duration);
  Requested.Invoke(duration);
}

}  // namespace pulselane
