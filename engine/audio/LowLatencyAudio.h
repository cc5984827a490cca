#pragma once

#include <array>
#include <memory>

#include "engine/audio/Playback.h"

namespace pulselane {

class AudioClip;

/// A clip loaded for the low-latency back end.
class LowLatencyClip {
 public:
  /// In seconds; 0 when nothing is loaded.
  double Length() const { return wave_ ? wave_->Seconds() : 0; }
  /// A source that is playing the clip plays it to its end.
  void Unload() { wave_.reset(); }

 private:
  friend class LowLatencyAudio;
  friend class LowLatencySource;

  std::shared_ptr<const Waveform> wave_;
};

/// Names one of the low-latency back end's sources. Using one that is not valid throws InvalidOperationError.
class LowLatencySource {
 public:
  /// False until it has been given a source by LowLatencyAudio::AcquireSource.
  bool IsValid() const { return index_ >= 0; }

  /// Starts the clip from its beginning. Throws InvalidOperationError when it is not loaded.
  void Play(const LowLatencyClip& clip) const;
  void Pause() const { Resolve().Pause(); }
  void Stop() const { Resolve().Stop(); }
  /// In seconds.
  double PlaybackTime() const { return Resolve().Position(); }
  void SetPlaybackTime(double seconds) const { Resolve().Seek(seconds); }

 private:
  friend class LowLatencyAudio;

  Playback& Resolve() const;

  int index_ = -1;
};

/// The shortest way to the sound device: a few shared sources that need no scene object, have no settings and are
/// heard ahead of all other sound. Main thread only.
class LowLatencyAudio {
 public:
  LowLatencyAudio();
  static LowLatencyAudio& Get();

  /// Opens the sound output now, so that the first sound does not wait for it.
  void Initialize();
  /// Throws ArgumentNullError for a null clip.
  LowLatencyClip Load(const std::shared_ptr<AudioClip>& clip);
  /// Hands the sources out in turn, passing over those that are playing unless all are.
  LowLatencySource AcquireSource();

 private:
  friend class LowLatencySource;

  static constexpr int kSourceCount = 8;

  std::array<Playback, kSourceCount> sources_;
  int next_ = 0;
};

}  // namespace pulselane
