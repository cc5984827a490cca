#pragma once

#include <memory>

#include "base/math/Math.h"
#include "engine/audio/SoundOutput.h"
#include "engine/device/Heap.h"
#include "engine/device/VibrationMotor.h"

namespace pulselane {

class Application;

/// What the application runs on: a window with a real clock, or nothing but a stepped one.
class Host {
 public:
  /// The screen of a window as it opens, and always of the headless host.
  static constexpr int kDefaultWidth = 540;
  static constexpr int kDefaultHeight = 960;

  Host() = default;
  virtual ~Host() = default;

  /// Seconds of a monotonic clock. Any thread may ask.
  virtual double Now() const = 0;

  /// The area that is drawn to, in pixels.
  virtual Vector2 ScreenSize() const { return {kDefaultWidth, kDefaultHeight}; }

  /// Before a frame: passes on what has happened since the last one.
  virtual void PollEvents(Application&) {}

  /// When a frame is complete, before its destroyed objects go: shows it and paces the loop.
  virtual void Present() {}

  /// Where sound goes; asked for at the first sound. By default nowhere, in step with the host's clock.
  virtual std::unique_ptr<SoundOutput> OpenSoundOutput() {
    return MakeSilentOutput([this] { return Now(); });
  }

  /// Null when there is none.
  virtual std::unique_ptr<VibrationMotor> OpenVibrationMotor() { return nullptr; }

  /// Gives the free memory of the heap back to the system. On a thread of its own. Virtual for the headless host alone,
  /// whose tests hold trims and count them.
  virtual void TrimHeap() { Heap::Trim(); }
};

}  // namespace pulselane
