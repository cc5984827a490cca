#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <span>

#include "engine/audio/Voice.h"

namespace pulselane {

/// Where the mixer's voices go, and the clock that they move by. The host provides it. Main thread only.
class SoundOutput {
 public:
  /// How many voices are heard at once.
  static constexpr std::size_t kMaxVoices = 32;

  virtual ~SoundOutput() = default;

  /// The present on the output's timeline, in seconds. Never goes back.
  virtual double Now() = 0;

  /// Replaces what is being heard with at most `kMaxVoices` voices.
  virtual void Play(std::span<const Voice> voices) = 0;

  /// Once a frame: looks after the device.
  virtual void Update() {}
};

/// An output that nobody hears. Positions advance with `clock`, and no sample is mixed.
std::unique_ptr<SoundOutput> MakeSilentOutput(std::function<double()> clock);

/// The machine's sound device, through SDL, on the real clock. When it cannot be opened or is lost, the output says
/// so once and plays on in silence until it can be opened again (see MakeDeviceOutput). Without any sound driver, it
/// is silent for good.
std::unique_ptr<SoundOutput> OpenSoundDevice();

}  // namespace pulselane
