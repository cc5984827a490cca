#pragma once

#include <functional>
#include <memory>
#include <span>

#include "engine/audio/SoundOutput.h"

namespace pulselane {

/// What a sound device plays: the voices that its output published last. Only the device's own thread calls it.
class SoundFeed {
 public:
  virtual ~SoundFeed() = default;

  /// The output's timeline, in seconds.
  virtual double Now() const = 0;
  /// Fills `stereo` (left and right interleaved) with the stretch of the timeline from `time` on. Allocates nothing.
  virtual void Mix(double time, double framesPerSecond, std::span<float> stereo) = 0;
};

/// A sound device while it is open. It asks its feed for sound on a thread of its own, and closes when destroyed,
/// which may block.
class SoundDevice {
 public:
  virtual ~SoundDevice() = default;

  /// Whether it has stopped playing for good, as when its sound server has gone away. Main thread.
  virtual bool IsLost() const = 0;
};

/// Opens a device that plays `feed`, or throws IoError. It may block for as long as a sound server takes to answer.
using SoundDeviceOpener = std::function<std::unique_ptr<SoundDevice>(SoundFeed& feed)>;

/// An output on `clock` that plays through a device from `open`, opened at once. When there is none, or it is lost,
/// the output says so once and plays on in silence, its sounds moving on with the clock; every few seconds of the
/// clock it tries again, on a thread of its own, and a device that opens plays what is playing then, from where it
/// is.
std::unique_ptr<SoundOutput> MakeDeviceOutput(std::function<double()> clock, SoundDeviceOpener open);

}  // namespace pulselane
