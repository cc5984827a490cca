#pragma once

#include <memory>
#include <span>

#include "engine/audio/AudioClip.h"
#include "engine/audio/Playback.h"
#include "engine/audio/Spectrum.h"
#include "engine/scene/Component.h"

namespace pulselane {

/// Plays a clip for a scene object. It stops when it is disabled or destroyed.
class AudioSource : public Component {
 public:
  static void Describe(TypeBuilder<AudioSource>& type);

  /// Whether the clip starts by itself whenever the source becomes active.
  bool PlayOnEnable = false;

  const std::shared_ptr<AudioClip>& Clip() const { return clip_; }
  /// Another clip than the present one stops the source.
  void SetClip(std::shared_ptr<AudioClip> clip);

  // See PlaybackSettings. Each change is heard at once.
  bool Loop() const { return settings_.Loop; }
  void SetLoop(bool loop) { Change(settings_.Loop, loop); }
  bool Mute() const { return settings_.Mute; }
  void SetMute(bool mute) { Change(settings_.Mute, mute); }
  float Volume() const { return settings_.Volume; }
  void SetVolume(float volume) { Change(settings_.Volume, volume); }
  float Pitch() const { return settings_.Pitch; }
  void SetPitch(float pitch) { Change(settings_.Pitch, pitch); }
  int Priority() const { return settings_.Priority; }
  void SetPriority(int priority) { Change(settings_.Priority, priority); }
  float SpatialBlend() const { return settings_.SpatialBlend; }
  void SetSpatialBlend(float blend) { Change(settings_.SpatialBlend, blend); }

  /// Starts the clip from its beginning, or from the time that was set while stopped. Does nothing without a clip,
  /// or while the source is inactive.
  void Play();
  /// Starts the clip when `timeline` is `seconds` into its own clip, so that both are heard together; at once when
  /// it is past that or not playing. See Playback::PlayAlong.
  void PlayAlong(const AudioSource& timeline, double seconds);
  void Pause() { playback_.Pause(); }
  void Resume() { playback_.Resume(); }
  void Stop() { playback_.Stop(); }
  bool IsPlaying() const { return playback_.IsPlaying(); }

  /// The play position in seconds. It moves on smoothly between the device's buffers, and is 0 after the clip's end.
  double Time() const { return playback_.Position(); }
  void SetTime(double seconds) { playback_.Seek(seconds); }

  /// The spectrum of this source alone; the mixer has that of all sound.
  void GetSpectrumData(std::span<float> bands, int channel, SpectrumWindow window) const;

 protected:
  void OnEnable() override;
  void OnDisable() override { Stop(); }

 private:
  /// Whether a clip can start now; the source then follows its object.
  bool ReadyToPlay();
  template <class T>
  void Change(T& setting, T value) {
    setting = value;
    playback_.Configure(settings_);
  }

  std::shared_ptr<AudioClip> clip_;
  PlaybackSettings settings_;
  Playback playback_;
};

}  // namespace pulselane
