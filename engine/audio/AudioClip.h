#pragma once

#include <memory>

#include "engine/assets/Asset.h"
#include "engine/audio/Waveform.h"

namespace pulselane {

/// A sound that can be played. It never changes, and may be made on any thread.
class AudioClip : public Asset {
 public:
  /// Throws ArgumentError unless the wave is mono or stereo and holds at least one frame.
  explicit AudioClip(Waveform wave);

  /// Reads an MP3 or WAV file's bytes. Throws FormatError when they are damaged.
  static std::shared_ptr<AudioClip> Decode(ByteSpan file);
  static void Describe(TypeBuilder<AudioClip>& type);

  /// In seconds.
  double Length() const { return wave_->Seconds(); }
  const std::shared_ptr<const Waveform>& Wave() const { return wave_; }

 private:
  std::shared_ptr<const Waveform> wave_;
};

}  // namespace pulselane
