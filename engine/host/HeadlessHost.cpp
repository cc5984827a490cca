/*
 * Simulates a sound device that can be absent, removed or slow to open, and heap trims that can be
 * held up. An opened device registers its feed with the shared simulation, and `Listen` and
 * `PlayNext` pull sound from that feed, or give silence without one. One mutex guards the device's
 * state and another the trims.
 */
#include "engine/host/HeadlessHost.h"

#include <algorithm>

#include "base/Error.h"
#include "engine/audio/Mixer.h"

namespace pulselane {

class SimulatedSoundDevice::Opened final : public SoundDevice {
 public:
  // Runs while `Open` holds the mutex, and so takes no lock itself.
  Opened(std::shared_ptr<SimulatedSoundDevice> device, SoundFeed& feed)
      : device_(std::move(device)), feed_(feed), losses_(device_->losses_) {
    device_->playing_ = &feed_;
    // A device that opens begins with the stretch that has just gone by, as the first did.
    device_->playedUntil_.reset();
  }
  ~Opened() override {
    const std::scoped_lock lock(device_->mutex_);
    // Another feed opened since then stays registered.
    if (device_->playing_ == &feed_) device_->playing_ = nullptr;
  }

  bool IsLost() const override {
    const std::scoped_lock lock(device_->mutex_);
    // Compares counts, not presence: opened at 0 losses, a device that was removed and put back
    // sees 1 and stays lost.
    return device_->losses_ != losses_;
  }

 private:
  std::shared_ptr<SimulatedSoundDevice> device_;
  SoundFeed& feed_;
  int losses_;
};

void SimulatedSoundDevice::SetPresent(bool present) {
  const std::scoped_lock lock(mutex_);
  if (present_ && !present) {
    ++losses_;
    playing_ = nullptr;
  }
  present_ = present;
}

void SimulatedSoundDevice::SetHanging(bool hanging) {
  {
    const std::scoped_lock lock(mutex_);
    hanging_ = hanging;
  }
  unhung_.notify_all();
}

bool SimulatedSoundDevice::IsOpen() const {
  const std::scoped_lock lock(mutex_);
  return playing_ != nullptr;
}

int SimulatedSoundDevice::Tries() const {
  const std::scoped_lock lock(mutex_);
  return tries_;
}

void SimulatedSoundDevice::Listen(std::span<float> stereo) {
  const std::scoped_lock lock(mutex_);
  if (!playing_) {
    std::ranges::fill(stereo, 0.0f);
    return;
  }
  playing_->Mix(playing_->Now(), Mixer::kSampleRate, stereo);
}

void SimulatedSoundDevice::PlayNext(std::span<float> stereo) {
  const std::scoped_lock lock(mutex_);
  const double seconds = static_cast<double>(stereo.size() / 2) / Mixer::kSampleRate;
  if (!playing_) {
    std::ranges::fill(stereo, 0.0f);
    return;
  }
  // Only the first stretch is placed by the feed's clock, to end now; later ones join on without
  // gap or overlap.
  const double start = playedUntil_.value_or(playing_->Now() - seconds);
  playing_->Mix(start, Mixer::kSampleRate, stereo);
  playedUntil_ = start + seconds;
}

std::unique_ptr<SoundDevice> SimulatedSoundDevice::Open(SoundFeed& feed) {
  std::unique_lock lock(mutex_);
  ++tries_;
  // The try is already counted, and waiting frees the mutex, so `Tries` can be read meanwhile.
  // Presence is checked afterwards, as it may have changed during the wait.
  unhung_.wait(lock, [this] { return !hanging_; });
  if (!present_) throw IoError("The simulated sound device is away.");
  return std::make_unique<Opened>(shared_from_this(), feed);
}

std::unique_ptr<SoundOutput> HeadlessHost::OpenSoundOutput() {
  return MakeDeviceOutput([this] { return Now(); },
                          [device = soundDevice_](SoundFeed& feed) { return device->Open(feed); });
}

void HeadlessHost::TrimHeap() {
  std::unique_lock lock(trimMutex_);
  ++heapTrims_;
  // A held trim is already counted. Release the hold before the application ends, since
  // `Application::End` joins the thread that waits here.
  trimReleased_.wait(lock, [this] { return !holdTrims_; });
  lock.unlock();
  Host::TrimHeap();
}

void HeadlessHost::HoldHeapTrims(bool hold) {
  {
    const std::lock_guard lock(trimMutex_);
    holdTrims_ = hold;
  }
  trimReleased_.notify_all();
}

int HeadlessHost::HeapTrims() const {
  const std::lock_guard lock(trimMutex_);
  return heapTrims_;
}

}  // namespace pulselane
