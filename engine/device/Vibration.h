#pragma once

#include <chrono>
#include <memory>

#include "base/Event.h"
#include "engine/device/VibrationMotor.h"

namespace pulselane {

/// The device's vibration motor. Where there is none, nothing is felt. Main thread only.
class Vibration {
 public:
  static Vibration& Get();

  /// Raised for every vibration asked for, with or without a motor.
  Event<std::chrono::milliseconds> Requested;

  /// Looks for the motor now, so that the first vibration does not stall a frame.
  void Prepare();
  void Vibrate(std::chrono::milliseconds duration);

 private:
  std::unique_ptr<VibrationMotor> motor_;
  bool prepared_ = false;
};

}  // namespace pulselane
