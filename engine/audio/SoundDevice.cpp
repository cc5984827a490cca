#include "engine/audio/SoundDevice.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "base/Debug.h"
#include "base/Error.h"
#include "engine/audio/TripleBuffer.h"

namespace pulselane {
namespace {

constexpr double kSecondsBetweenTries = 3;
/// How long the end of the output waits for a try that hangs.
constexpr auto kMostWaitAtEnd = std::chrono::seconds(1);

/// What the output shares with its devices' threads and with the thread that opens them. A try that hangs keeps it
/// alive after the output has gone, and then closes whatever it opens.
struct Feed final : SoundFeed {
  explicit Feed(std::function<double()> clock) : Clock(std::move(clock)) {}

  double Now() const override { return Abandoned ? 0 : Clock(); }
  void Mix(double time, double framesPerSecond, std::span<float> stereo) override {
    if (Abandoned) {
      std::ranges::fill(stereo, 0.0f);
      return;
    }
    MixVoices(Voices.Latest(), time, framesPerSecond, stereo);
  }

  const std::function<double()> Clock;
  TripleBuffer<std::vector<Voice>> Voices;
  std::atomic<bool> Abandoned = false;

  // The outcome of the latest try.
  std::mutex Mutex;
  std::condition_variable TryEnded;
  bool Tried = false;
  std::unique_ptr<SoundDevice> Opened;  // null when the try failed
};

/// The devices that opened after their output had ended, each with the feed that it plays. The program may be ending
/// then, and the sound library with it, which a device cannot be closed after; so each is kept where it can still be
/// reached, and closed once another output begins, when the library is there for certain.
class LateDevices {
 public:
  static LateDevices& Get() {
    static auto* const kept = new LateDevices;
    return *kept;
  }
  void Keep(std::shared_ptr<SoundFeed> feed, std::unique_ptr<SoundDevice> device) {
    const std::scoped_lock lock(mutex_);
    devices_.push_back({std::move(feed), std::move(device)});
  }
  void Close() {
    std::vector<Late> closing;
    {
      const std::scoped_lock lock(mutex_);
      closing.swap(devices_);
    }
  }

 private:
  struct Late {
    std::shared_ptr<SoundFeed> Feed;
    std::unique_ptr<SoundDevice> Device;  // last, so that it closes before its feed goes
  };
  std::mutex mutex_;
  std::vector<Late> devices_;
};

/// Closes the lost device, which can block as well, and opens another.
void TryToOpen(std::shared_ptr<Feed> feed, std::unique_ptr<SoundDevice> lost, SoundDeviceOpener open) {
  lost.reset();
  std::unique_ptr<SoundDevice> device;
  try {
    device = open(*feed);
  } catch (const std::exception&) {
    // It was said when the device was lost; the next try comes soon.
  }
  const std::scoped_lock lock(feed->Mutex);
  if (feed->Abandoned) {
    if (device) LateDevices::Get().Keep(feed, std::move(device));
    return;
  }
  feed->Opened = std::move(device);
  feed->Tried = true;
  feed->TryEnded.notify_all();
}

class DeviceOutput final : public SoundOutput {
 public:
  DeviceOutput(std::function<double()> clock, SoundDeviceOpener open)
      : feed_(std::make_shared<Feed>(std::move(clock))), open_(std::move(open)) {
    LateDevices::Get().Close();
    try {
      device_ = open_(*feed_);
    } catch (const IoError& error) {
      Debug::LogWarning(fmt::format("No sound device ({}); playing on in silence.", error.what()));
      nextTry_ = feed_->Clock() + kSecondsBetweenTries;
    }
  }

  ~DeviceOutput() override {
    device_.reset();
    if (!trying_.joinable()) return;
    std::unique_lock lock(feed_->Mutex);
    if (feed_->TryEnded.wait_for(lock, kMostWaitAtEnd, [this] { return feed_->Tried; })) {
      lock.unlock();
      trying_.join();
      feed_->Opened.reset();
    } else {
      // Opening has hung, and may never end.
      feed_->Abandoned = true;
      trying_.detach();
    }
  }

  double Now() override { return feed_->Clock(); }

  void Play(std::span<const Voice> voices) override {
    feed_->Voices.Draft().assign(voices.begin(), voices.end());
    feed_->Voices.Publish();
  }

  void Update() override {
    if (device_) {
      if (!device_->IsLost()) return;
      Debug::LogWarning("Lost the sound device; playing on in silence.");
      return Try(std::exchange(device_, nullptr));
    }
    if (trying_.joinable()) return TakeOutcome();
    if (feed_->Clock() >= nextTry_) Try(nullptr);
  }

 private:
  void Try(std::unique_ptr<SoundDevice> lost) { trying_ = std::thread(&TryToOpen, feed_, std::move(lost), open_); }

  void TakeOutcome() {
    {
      const std::scoped_lock lock(feed_->Mutex);
      if (!std::exchange(feed_->Tried, false)) return;
      device_ = std::move(feed_->Opened);
    }
    trying_.join();
    if (device_) {
      Debug::Log("The sound device is back.");
    } else {
      nextTry_ = feed_->Clock() + kSecondsBetweenTries;
    }
  }

  std::shared_ptr<Feed> feed_;
  SoundDeviceOpener open_;
  std::unique_ptr<SoundDevice> device_;
  std::thread trying_;
  double nextTry_ = 0;
};

}  // namespace

std::unique_ptr<SoundOutput> MakeDeviceOutput(std::function<double()> clock, SoundDeviceOpener open) {
  return std::make_unique<DeviceOutput>(std::move(clock), std::move(open));
}

}  // namespace pulselane
