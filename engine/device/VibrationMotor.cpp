/*
 * Tries SDL's haptic devices in index order and wraps the first that can rumble in an owner that
 * closes it when destroyed.
 */
#include "engine/device/VibrationMotor.h"

#include <SDL.h>

namespace pulselane {
namespace {

/// Owns an open device, and one use of SDL's haptic subsystem.
class HapticMotor final : public VibrationMotor {
 public:
  explicit HapticMotor(SDL_Haptic* device) : device_(device) {}
  ~HapticMotor() override {
    // The device goes first, while the subsystem that it was opened from is still held.
    SDL_HapticClose(device_);
    SDL_QuitSubSystem(SDL_INIT_HAPTIC);
  }

  void Run(std::chrono::milliseconds duration) override {
    SDL_HapticRumblePlay(device_, kStrength, static_cast<Uint32>(duration.count()));
  }

 private:
  static constexpr float kStrength = 0.75f;

  SDL_Haptic* device_;
};

}  // namespace

std::unique_ptr<VibrationMotor> OpenHapticDevice() {
  if (SDL_InitSubSystem(SDL_INIT_HAPTIC) != 0) return nullptr;
  for (int index = 0; index < SDL_NumHaptics(); ++index) {
    SDL_Haptic* device = SDL_HapticOpen(index);
    if (!device) continue;
    if (SDL_HapticRumbleInit(device) == 0) return std::make_unique<HapticMotor>(device);
    SDL_HapticClose(device);
  }
  // No motor was made to own the use of the subsystem taken above, so it is given back here.
  SDL_QuitSubSystem(SDL_INIT_HAPTIC);
  return nullptr;
}

}  // namespace pulselane
