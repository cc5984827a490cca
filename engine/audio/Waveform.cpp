#include "engine/audio/Waveform.h"

#include "base/Error.h"
#include "engine/audio/SoundFile.h"

namespace pulselane {
namespace {

// About 50 minutes of CD-quality stereo. A small MP3 can unpack to far more than any song needs.
constexpr std::int64_t kMaxSamples = std::int64_t{1} << 28;
constexpr std::int64_t kReadFrames = 4096;

}  // namespace

Waveform Waveform::Decode(ByteSpan file) {
  SoundFile sound(file);
  const int channels = sound.Channels();
  Waveform wave{sound.SampleRate(), channels};
  // With room for the last read, which is cut back, so that the wave is never copied into a larger one.
  if (sound.FrameCount() > 0 && sound.FrameCount() <= kMaxSamples / channels)
    wave.Samples.reserve((sound.FrameCount() + kReadFrames) * channels);

  for (std::int64_t frames = 0;; frames += kReadFrames) {
    if ((frames + kReadFrames) * channels > kMaxSamples) throw FormatError("The sound is too long.");
    wave.Samples.resize((frames + kReadFrames) * channels);
    const std::int64_t read = sound.Read(std::span(wave.Samples).subspan(frames * channels));
    if (read < kReadFrames) {
      wave.Samples.resize((frames + read) * channels);
      break;
    }
  }
  if (wave.FrameCount() == 0) throw FormatError("The sound holds no samples.");
  return wave;
}

Waveform Waveform::Open(std::string file) {
  const auto kept = std::make_shared<const std::string>(std::move(file));
  if (auto stream = WaveStream::Open(kept)) return {stream->SampleRate(), stream->Channels(), {}, std::move(stream)};
  return Decode(AsBytes(*kept));
}

}  // namespace pulselane
