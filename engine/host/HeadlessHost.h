#pragma once

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <span>

#include "engine/audio/SoundDevice.h"
#include "engine/host/Host.h"

namespace pulselane {

/// The headless host's sound device. It lives in memory, and plays only when it is listened to; it can be taken away
/// and given back, and made to hang as a sound server can. Any thread may use it. Make it with `make_shared`: what it
/// opens keeps it, as a device that opens after its output has ended is closed only later.
class SimulatedSoundDevice : public std::enable_shared_from_this<SimulatedSoundDevice> {
 public:
  /// Taking it away loses the open device and makes every opening fail, until it is given back.
  void SetPresent(bool present);
  /// While it hangs, openings wait.
  void SetHanging(bool hanging);

  bool IsOpen() const;
  /// How many openings have been tried.
  int Tries() const;

  /// What the open device plays from the output's present on; silence while none is open.
  void Listen(std::span<float> stereo);
  /// What the open device plays next, as a real one does when it asks for a buffer: the stretch of the timeline right
  /// after the one that it played last, mixed from what is published now. The first of each device that opens is the
  /// stretch that has just gone by. Silence while none is open.
  ///
  /// Only tests call it: a real device asks for its buffers on its own thread, which this one has not, so that the
  /// headless host can show what a device hears buffer by buffer, across a pause or a resume in between.
  void PlayNext(std::span<float> stereo);

  /// Throws IoError while it is away.
  std::unique_ptr<SoundDevice> Open(SoundFeed& feed);

 private:
  class Opened;

  mutable std::mutex mutex_;
  std::condition_variable unhung_;
  bool present_ = true;
  bool hanging_ = false;
  int tries_ = 0;
  int losses_ = 0;
  SoundFeed* playing_ = nullptr;
  std::optional<double> playedUntil_;
};

/// The host without real devices. Its clock moves only when it is told to.
class HeadlessHost : public Host {
 public:
  double Now() const override { return now_; }
  void Advance(double seconds) { now_ = now_ + seconds; }

  std::unique_ptr<SoundOutput> OpenSoundOutput() override;
  SimulatedSoundDevice& SimulatedDevice() const { return *soundDevice_; }

  // Kept on purpose as a seam for the tests, which this host serves: a trim of the heap can be held, as a long one
  // holds the allocator, and the trims begun are counted.
  void TrimHeap() override;
  void HoldHeapTrims(bool hold);
  int HeapTrims() const;

 private:
  mutable std::mutex trimMutex_;
  std::condition_variable trimReleased_;
  bool holdTrims_ = false;
  int heapTrims_ = 0;

  std::atomic<double> now_ = 0;
  // Shared with a try to open it, which may outlast the output.
  std::shared_ptr<SimulatedSoundDevice> soundDevice_ = std::make_shared<SimulatedSoundDevice>();
};

}  // namespace pulselane
