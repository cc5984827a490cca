#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "base/Bytes.h"
#include "engine/audio/WaveStream.h"

namespace pulselane {

/// Decoded sound: interleaved 16-bit samples, mono or stereo. Never changed once it is shared with the mixer.
///
/// A long sound may instead come from a `Stream`, which decodes it bit by bit while it plays; then `Samples` is empty
/// and the other fields are the stream's.
struct Waveform {
  int SampleRate = 44100;
  int Channels = 1;
  std::vector<std::int16_t> Samples;
  std::shared_ptr<WaveStream> Stream;

  std::int64_t FrameCount() const {
    return Stream ? Stream->FrameCount() : static_cast<std::int64_t>(Samples.size()) / Channels;
  }
  double Seconds() const { return static_cast<double>(FrameCount()) / SampleRate; }

  /// `frame` lies within the wave. Safe on any thread, while a `Reading` of it is held.
  std::int16_t Sample(std::int64_t frame, int channel) const {
    return Stream ? Stream->Sample(frame, channel) : Samples[frame * Channels + channel];
  }
  /// What a thread holds while it reads samples, so that none is freed under it. Takes no lock.
  WaveStream::Reading Read() const { return WaveStream::Reading(Stream.get()); }

  /// Decodes an MP3 or WAV file, told apart by content. Safe on any thread. Throws FormatError.
  static Waveform Decode(ByteSpan file);
  /// The same, but a long MP3 is streamed: the file is kept, and only its start is decoded before this returns.
  static Waveform Open(std::string file);
};

}  // namespace pulselane
