#pragma once

#include <memory>

#include "base/object/Handle.h"
#include "engine/audio/Voice.h"

namespace pulselane {

class Mixer;
class Transform;

/// How a playback sounds.
struct PlaybackSettings {
  bool Loop = false;
  bool Mute = false;
  float Volume = 1;        ///< 0 to 1.
  float Pitch = 1;         ///< Speed of play; 2 is an octave up.
  int Priority = 128;      ///< When more sounds play than can be heard, the lowest numbers are heard.
  float SpatialBlend = 0;  ///< 0 sounds the same everywhere; 1 comes from the emitter, as the main camera hears it.
  Handle<Transform> Emitter;
};

/// A play head on the mixer: it plays one wave at a time and falls silent when it is destroyed. Main thread only.
class Playback {
 public:
  /// How long a pause takes to fall silent, and a resume to rise again. Both come this much after their call, so that
  /// the sound goes on from the very sample at which it fell silent, and the position, which pauses at the call,
  /// keeps with it.
  static constexpr double kPauseFadeSeconds = 0.005;

  Playback() = default;
  Playback(const Playback&) = delete;
  Playback& operator=(const Playback&) = delete;
  ~Playback() { Stop(); }

  /// Takes effect at once, also in the middle of a sound.
  void Configure(const PlaybackSettings& settings);

  /// Starts `wave` from the beginning, or from where Seek put a stopped playback. A null wave plays nothing.
  void Play(std::shared_ptr<const Waveform> wave);
  /// Starts `wave` at the moment at which `timeline` plays `position` seconds into its own wave, so that the two are
  /// heard together on any device, whatever its delay. At once when that moment has passed, or `timeline` is not
  /// playing. Until then it counts as playing, and a pause keeps it waiting for as long as it had left.
  void PlayAlong(std::shared_ptr<const Waveform> wave, const Playback& timeline, double position);
  /// Fades out, see kPauseFadeSeconds.
  void Pause();
  /// Goes on from where the pause fell silent, fading in.
  void Resume();
  /// At once.
  void Stop();

  /// False while paused, and once a wave that does not loop has run out.
  bool IsPlaying() const;
  /// Seconds into the wave; 0 before it has begun, and once it has stopped or run out.
  double Position() const;
  void Seek(double seconds);

 private:
  friend class Mixer;

  bool HasRunOutBy(double time) const;
  /// From the present position, at once, or after a pause's fade when `resuming`.
  void Start(bool resuming = false);
  /// Pins the voice's present position, so that what changes next applies only from now on.
  void Anchor();
  /// The voice with its present gains.
  Voice HeardVoice() const;

  PlaybackSettings settings_;
  Voice voice_;             // It has a wave while playing or paused.
  Mixer* mixer_ = nullptr;  // Set exactly while playing. A mixer that ends stops its playbacks.
};

}  // namespace pulselane
