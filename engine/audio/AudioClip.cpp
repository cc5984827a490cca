/*
 * Wraps a Waveform as an asset: Decode and Open both go through the checking constructor, and
 * Describe registers Decode for .wav and .mp3 files.
 */
#include "engine/audio/AudioClip.h"

#include "base/Error.h"

namespace pulselane {

AudioClip::AudioClip(Waveform wave) : wave_(std::make_shared<const Waveform>(std::move(wave))) {
  // The checks read `wave_` because `wave` has been moved from by now. Zero or three channels
  // throw.
  if (wave_->Channels < 1 || wave_->Channels > 2 || wave_->SampleRate < 1 || wave_->FrameCount() == 0) {
    throw ArgumentError("A clip needs a sample rate, one or two channels and at least one frame.");
  }
}

std::shared_ptr<AudioClip> AudioClip::Decode(ByteSpan file) {
  return std::make_shared<AudioClip>(Waveform::Decode(file));
}

std::shared_ptr<AudioClip> AudioClip::Open(std::string file) {
  return std::make_shared<AudioClip>(Waveform::Open(std::move(file)));
}

void AudioClip::Describe(TypeBuilder<AudioClip>& type) {
  type.Base<Asset>()
      .Attribute(AssetFormat({".wav", ".mp3"}, [](ByteSpan file) -> std::shared_ptr<Asset> { return Decode(file); }))
      .Property("Length", &AudioClip::Length);
}

}  // namespace pulselane
