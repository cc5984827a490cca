#include "engine/audio/Waveform.h"

#include <fmt/format.h>

#include "base/Error.h"
#include "engine/audio/SoundFile.h"

namespace pulselane {
namespace {

// About 50 minutes of CD-quality stereo. A small MP3 can unpack to far more than any song needs.
constexpr std::int64_t kMaxSamples = std::int64_t{1} << 28;
constexpr std::int64_t kReadFrames = 4096;

Waveform DecodeWhole(SoundFile& sound) {
  const int channels = sound.Channels();
  if (sound.FrameCount() > kMaxSamples / channels) throw FormatError("The sound is too long.");
  Waveform wave{sound.SampleRate(), channels};
  // An MP3's frames give its length: more than a read beyond it is not decoded, however much the decoder would give.
  const std::int64_t most = sound.IsMp3() ? sound.FrameCount() + kReadFrames : kMaxSamples / channels;
  // With room for the last read, which is cut back, so that the wave is never copied into a larger one.
  if (sound.FrameCount() > 0) wave.Samples.reserve((std::min(sound.FrameCount(), most) + kReadFrames) * channels);

  for (std::int64_t frames = 0;; frames += kReadFrames) {
    if (frames >= most) {
      if (!sound.IsMp3()) throw FormatError("The sound is too long.");
      break;
    }
    wave.Samples.resize((frames + kReadFrames) * channels);
    const std::int64_t read = sound.Read(std::span(wave.Samples).subspan(frames * channels));
    if (read < kReadFrames) {
      wave.Samples.resize((frames + read) * channels);
      break;
    }
  }
  if (wave.FrameCount() == 0) throw FormatError("The sound holds no samples.");
  // A frame short may be the decoder's own rounding; more is damage that the frames did not show.
  if (sound.IsMp3() && wave.FrameCount() + sound.FrameSamples() < sound.FrameCount()) {
    throw FormatError(fmt::format("The sound is damaged: it breaks off after {:.2f} of its {:.2f} seconds.",
                                  wave.Seconds(), static_cast<double>(sound.FrameCount()) / sound.SampleRate()));
  }
  return wave;
}

}  // namespace

Waveform Waveform::Decode(ByteSpan file) {
  SoundFile sound(file);
  return DecodeWhole(sound);
}

Waveform Waveform::Open(std::string file) {
  const auto kept = std::make_shared<const std::string>(std::move(file));
  auto sound = std::make_unique<SoundFile>(AsBytes(*kept));
  if (auto stream = WaveStream::Open(kept, sound))
    return {stream->SampleRate(), stream->Channels(), {}, std::move(stream)};
  return DecodeWhole(*sound);
}

}  // namespace pulselane
