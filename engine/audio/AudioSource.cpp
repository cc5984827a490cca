/*
 * Connects a scene component to a Playback, which does the actual playing. Play and PlayAlong both
 * pass through ReadyToPlay first, and each setter hands the full settings on.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/Mixer.h"
#include "engine/scene/Transform.h"

namespace pulselane {

void AudioSource::Describe(TypeBuilder<AudioSource>& type) {
  type.Base<Component>()
      .Field("PlayOnEnable", &AudioSource::PlayOnEnable)
      .Property("Clip", &AudioSource::Clip, &AudioSource::SetClip)
      .Property("Loop", &AudioSource::Loop, &AudioSource::SetLoop)
      .Property("Mute", &AudioSource::Mute, &AudioSource::SetMute)
      .Property("Volume", &AudioSource::Volume, &AudioSource::SetVolume)
      .Property("Pitch", &AudioSource::Pitch, &AudioSource::SetPitch)
      .Property("Priority", &AudioSource::Priority, &AudioSource::SetPriority)
      .Property("SpatialBlend", &AudioSource::SpatialBlend, &AudioSource::SetSpatialBlend);
}

void AudioSource::SetClip(std::shared_ptr<AudioClip> clip) {
  // Setting the same clip again returns early, so it does not interrupt the sound.
  if (clip == clip_) return;
  Stop();
  clip_ = std::move(clip);
}

void AudioSource::Play() {
  if (ReadyToPlay()) playback_.Play(clip_->Wave());
}

void AudioSource::PlayAlong(const AudioSource& timeline, double seconds) {
  if (ReadyToPlay()) playback_.PlayAlong(clip_->Wave(), timeline.playback_, seconds);
}

bool AudioSource::ReadyToPlay() {
  if (!clip_ || !IsActiveAndEnabled()) return false;
  // Change also calls Configure, so the playback knows its emitter before it starts.
  Change(settings_.Emitter, GetTransform());
  return true;
}

void AudioSource::GetSpectrumData(std::span<float> bands, int channel, SpectrumWindow window) const {
  Mixer::Get().GetSpectrumData(bands, channel, window, &playback_);
}

void AudioSource::OnEnable() {
  // Play checks for a clip, so a source enabled without one stays silent, and a later SetClip does
  // not start it.
  if (PlayOnEnable) Play();
}

}  // namespace pulselane
