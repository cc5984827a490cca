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

/// How a clip is encoded.
enum class AudioType { Mpeg, Wav };

/// Plays one MP3 or WAV clip at a time, which it fetches by its address. Times are whole milliseconds. Make it with
/// `make_shared` or `Create`. Kept on purpose: one that is dropped releases itself, so that no sound outlives its
/// owner.
///
/// A long MP3 is ready as soon as its start is decoded: the rest is decoded in the background while it plays, a few
/// seconds ahead, and what has been played is freed again. Its length is known from the start.
class AudioPlayer : public Object {
 public:
  /// A player with the clip at `clipPath`, or without one when that is empty or cannot be loaded. `onFinish` runs one
  /// clip length after each `Play`, looping or not; `forceUseNative` asks for the low-latency back end, which only
  /// phones have.
  static Task<std::shared_ptr<AudioPlayer>> Create(std::string clipPath, bool loop, AudioType audioType,
                                                   std::function<void()> onFinish, bool forceUseNative);

  explicit AudioPlayer(std::function<void()> onFinish = {}, bool loop = false, bool forceUseNative = false);
  ~AudioPlayer() override;

  /// Loads another clip. A failure is logged, not thrown, and the previous clip stays. A WAV is decoded whole; a long
  /// MP3 is streamed.
  ///
  /// Kept on purpose: a load that has been overtaken by a later one changes nothing, so that a slow first load cannot
  /// replace the clip of a quicker second one.
  Task<> ResetClip(std::string clipPath, AudioType audioType);
  /// That of the latest `ResetClip`, whatever came of it.
  const std::string& ClipPath() const { return clipPath_; }
  /// That of the clip which it holds; empty without one. Kept on purpose, with `HasClip`: the run, the preview and the
  /// calibration tell a failed load by them, which is only logged.
  const std::string& LoadedPath() const { return loadedPath_; }
  bool HasClip() const { return !loadedPath_.empty(); }
  /// Whether the rest of a long clip is being decoded at this moment. Kept on purpose: the tests wait out the decoding
  /// thread by it.
  bool IsDecoding() const;
  /// Whether a streamed clip has broken off while it played, or could not be decoded further. The rest is silent. Kept
  /// on purpose: a run ends on it, as on a song that cannot be loaded.
  bool IsDamaged() const;

  // These do nothing once the player is released.
  void Play();
  /// Plays the clip so that it begins with `timeline`'s at `time` (ms), which keeps the two together on any sound
  /// device; at once when `timeline` has passed that time or is not playing. Kept on purpose: the hit sound is played
  /// so, on the song's timeline.
  void PlayAlong(const AudioPlayer& timeline, int time);
  void Pause();
  void Resume();
  void Stop();

  /// Stops it for good. Kept on purpose: `onFinish` never runs after this: every finish timer is cancelled, not only
  /// the latest, whose callback could otherwise run after its owner has gone; and the back end is stopped by its own
  /// `Release`, which alone can tell whether the scene has gone first at the end of the application.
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
