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
  /// The same, but a long MP3 is streamed, and ready once its start is decoded. Whoever plays it has to tell its
  /// `Stream` where it plays, or it falls silent after a few seconds.
  static std::shared_ptr<AudioClip> Open(std::string file);
  static void Describe(TypeBuilder<AudioClip>& type);

  /// In seconds.
  double Length() const { return wave_->Seconds(); }
  const std::shared_ptr<const Waveform>& Wave() const { return wave_; }
  /// Null unless the clip is streamed.
  const std::shared_ptr<WaveStream>& Stream() const { return wave_->Stream; }

 private:
  std::shared_ptr<const Waveform> wave_;
};

}  // namespace pulselane
