#pragma once

#include <memory>
#include <span>

#include "base/object/Handle.h"
#include "engine/audio/LowLatencyAudio.h"
#include "engine/audio/Spectrum.h"

namespace pulselane {

class AudioSource;
class Timer;

/// The back end of an `AudioPlayer`. Times are whole milliseconds, rounded down.
class IAudioSource {
 public:
  virtual ~IAudioSource() = default;

  virtual void SetClip(std::shared_ptr<AudioClip> clip) = 0;
  virtual bool Loop() const = 0;
  virtual void SetLoop(bool loop) = 0;

  virtual void Play() = 0;
  /// Plays the clip so that it begins with `timeline`'s at `time`, or at once when that has passed. Kept on purpose:
  /// the hit sound keeps to the song's timeline through it.
  virtual void PlayAlong(const IAudioSource& timeline, int time) = 0;
  virtual void Pause() = 0;
  virtual void Resume() = 0;
  virtual void Stop() = 0;

  virtual int Time() const = 0;
  virtual void SetTime(int time) = 0;
  /// Falls silent and frees what it holds. Only `Time` and `Duration` may follow.
  virtual void Release() = 0;
  /// 0 without a clip.
  virtual int Duration() const = 0;
  virtual void GetSpectrumData(std::span<float> samples, int channel, SpectrumWindow window) const = 0;
};

/// Plays through an audio source on a scene object of its own.
class EngineAudioSource final : public IAudioSource {
 public:
  EngineAudioSource();

  void SetClip(std::shared_ptr<AudioClip> clip) override;
  bool Loop() const override;
  void SetLoop(bool loop) override;
  void Play() override;
  /// Keeps to another engine source's timeline; any other plays at once.
  void PlayAlong(const IAudioSource& timeline, int time) override;
  void Pause() override;
  void Resume() override;
  void Stop() override;
  int Time() const override;
  void SetTime(int time) override;
  void Release() override;
  int Duration() const override;
  void GetSpectrumData(std::span<float> samples, int channel, SpectrumWindow window) const override;

 private:
  Handle<AudioSource> source_;
};

/// Plays through the low-latency path. That can neither loop nor resume, so both are done by playing again.
///
/// Kept on purpose: `Resume` does nothing unless the clip was paused while it played: it would otherwise start a clip
/// that was stopped, or one that never played, from the time of an older pause. `Play` does nothing without a clip,
/// and `Release` stops the clip before it unloads it, as the engine's back end does.
/// The finish timer is cancelled with the back end, whose loop step it would otherwise call when it has gone.
class NativeAudioSource final : public IAudioSource {
 public:
  NativeAudioSource();
  ~NativeAudioSource() override;

  void SetClip(std::shared_ptr<AudioClip> clip) override;
  bool Loop() const override { return loop_; }
  void SetLoop(bool loop) override { loop_ = loop; }
  void Play() override;
  /// Plays at once: the low-latency path has no timeline to keep to.
  void PlayAlong(const IAudioSource& /*timeline*/, int /*time*/) override { Play(); }
  void Pause() override;
  void Resume() override;
  void Stop() override;
  int Time() const override;
  void SetTime(int time) override;
  void Release() override;
  int Duration() const override;
  /// Throws `NotSupportedError`.
  void GetSpectrumData(std::span<float> samples, int channel, SpectrumWindow window) const override;

 private:
  void OnPassEnded();

  LowLatencySource source_;
  std::shared_ptr<AudioClip> clip_;
  LowLatencyClip loaded_;
  std::shared_ptr<Timer> timer_;  // Set while a pass is under way.
  bool loop_ = false;
  double pausedAt_ = 0;
};

}  // namespace pulselane
