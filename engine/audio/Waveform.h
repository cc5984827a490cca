#pragma once

#include <cstdint>
#include <vector>

#include "base/Bytes.h"

namespace pulselane {

/// Decoded sound: interleaved 16-bit samples, mono or stereo. Never changed once it is shared with the mixer.
struct Waveform {
  int SampleRate = 44100;
  int Channels = 1;
  std::vector<std::int16_t> Samples;

  std::int64_t FrameCount() const { return static_cast<std::int64_t>(Samples.size()) / Channels; }
  double Seconds() const { return static_cast<double>(FrameCount()) / SampleRate; }

  /// Decodes an MP3 or WAV file, told apart by content. Safe on any thread. Throws FormatError.
  static Waveform Decode(ByteSpan file);
};

}  // namespace pulselane
