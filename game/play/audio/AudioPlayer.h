#pragma once

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "base/Event.h"
#include "base/async/Task.h"
#include "engine/audio/Spectrum.h"

namespace pulselane {

class AudioClip;
class IAudioSource;
class Timer;
class WaveStream;

/// Plays one MP3 or WAV clip at a time, which it fetches by its address. Times are whole milliseconds. Make it with
/// `make_shared` or `Create`; one that is dropped releases itself.
///
/// A long MP3 is ready as soon as its start is decoded: the rest is decoded in the background while it plays, a few
/// seconds ahead, and what has been played is freed again. Its length is known from the start.
class AudioPlayer : public Object {
 public:
  /// How a player plays.
  struct Options {
    bool Loop = false;
    /// Runs one clip length after each `Play`, looping or not.
    std::function<void()> OnFinish;
    /// Asks for the low-latency back end, which only phones have.
    bool ForceUseNative = false;
  };

  /// A player with the clip at `clipPath`, or without one when that is empty or cannot be loaded.
  static Task<std::shared_ptr<AudioPlayer>> Create(std::string clipPath, Options options);

  AudioPlayer();
  explicit AudioPlayer(Options options);
  ~AudioPlayer() override;

  /// Loads another clip. A failure is logged, not thrown, and the previous clip stays. A load that has been overtaken
  /// by a later one, or by `Release`, changes nothing.
  Task<> ResetClip(std::string clipPath);
  /// That of the latest `ResetClip`, whatever came of it.
  const std::string& ClipPath() const { return clipPath_; }
  /// That of the clip which it holds; empty without one.
  const std::string& LoadedPath() const { return loadedPath_; }
  bool HasClip() const { return !loadedPath_.empty(); }
  /// Whether the rest of a long clip is being decoded at this moment.
  bool IsDecoding() const;

  // These do nothing once the player is released.
  void Play();
  /// Plays the clip so that it begins with `timeline`'s at `time` (ms), which keeps the two together on any sound
  /// device; at once when `timeline` has passed that time or is not playing.
  void PlayAlong(const AudioPlayer& timeline, int time);
  void Pause();
  void Resume();
  void Stop();

  /// Stops it for good. `OnFinish` never runs after this.
  void Release();
  bool IsReleased() const { return released_; }

  int Time() const;
  int Duration() const;
  /// Of the first channel.
  void GetSpectrumData(std::span<float> data, SpectrumWindow window) const;

 private:
  void ArmFinishTimer();
  std::shared_ptr<Timer> LatestTimer() const;
  void SetClip(const std::shared_ptr<AudioClip>& clip);
  /// Once a frame while the clip is streamed.
  void FollowStream();

  std::unique_ptr<IAudioSource> audioSource_;
  std::function<void()> onFinish_;
  std::vector<std::shared_ptr<Timer>> finishTimers_;
  std::string clipPath_;
  std::string loadedPath_;
  std::shared_ptr<WaveStream> stream_;
  Subscription following_;
  int latestLoad_ = 0;
  bool released_ = false;
  bool damageReported_ = false;
};

}  // namespace pulselane
