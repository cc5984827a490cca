#pragma once

#include <chrono>
#include <memory>

namespace pulselane {

/// Something that can shake. The host provides it.
class VibrationMotor {
 public:
  virtual ~VibrationMotor() = default;

  /// Returns at once.
  virtual void Run(std::chrono::milliseconds duration) = 0;
};

/// The machine's first haptic device that can rumble; null when it has none.
std::unique_ptr<VibrationMotor> OpenHapticDevice();

}  // namespace pulselane
