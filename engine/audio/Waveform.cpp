#include "engine/audio/Waveform.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <mutex>

#include <fmt/format.h>
#include <sndfile.h>

#include "base/Error.h"

namespace pulselane {
namespace {

// About 50 minutes of CD-quality stereo. A small MP3 can unpack to far more than any song needs.
constexpr sf_count_t kMaxSamples = sf_count_t{1} << 28;

/// A file in memory, as libsndfile reads one.
struct MemoryFile {
  ByteSpan Content;
  sf_count_t Offset = 0;

  static MemoryFile& Of(void* self) { return *static_cast<MemoryFile*>(self); }
  static sf_count_t Length(void* self) { return std::ssize(Of(self).Content); }
  static sf_count_t Tell(void* self) { return Of(self).Offset; }

  static sf_count_t Seek(sf_count_t offset, int whence, void* self) {
    const sf_count_t length = Length(self);
    const sf_count_t origin = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? Tell(self) : length;
    return Of(self).Offset = origin + std::clamp(offset, -origin, length - origin);
  }

  static sf_count_t Read(void* target, sf_count_t wanted, void* self) {
    const auto rest = Of(self).Content.subspan(Tell(self));
    const auto count = std::clamp<sf_count_t>(wanted, 0, std::ssize(rest));
    std::copy_n(rest.begin(), count, static_cast<std::uint8_t*>(target));
    Of(self).Offset += count;
    return count;
  }
};

using SoundFile = std::unique_ptr<SNDFILE, decltype(&sf_close)>;

SoundFile OpenSoundFile(MemoryFile& memory, SF_INFO& info) {
  static SF_VIRTUAL_IO io{&MemoryFile::Length, &MemoryFile::Seek, &MemoryFile::Read, nullptr, &MemoryFile::Tell};
  // libsndfile keeps the outcome of an open in a global.
  static std::mutex opening;
  const std::scoped_lock lock(opening);
  SoundFile file(sf_open_virtual(&io, SFM_READ, &info, &memory), &sf_close);
  if (!file) throw FormatError(fmt::format("Not a playable sound: {}", sf_strerror(nullptr)));
  return file;
}

// Decoded MP3 overshoots full scale, which libsndfile's own conversion would wrap around into a crack.
std::int16_t ToSample(float value) {
  const float scaled = value * 32768.0f;
  return static_cast<std::int16_t>(std::min(32767.0f, std::max(-32768.0f, scaled + std::copysign(0.5f, scaled))));
}

}  // namespace

Waveform Waveform::Decode(ByteSpan file) {
  MemoryFile memory{file};
  SF_INFO info{};
  const SoundFile sound = OpenSoundFile(memory, info);
  if (info.channels > 2)
    throw FormatError(fmt::format("A sound must be mono or stereo, not {} channels.", info.channels));

  Waveform wave{info.samplerate, info.channels};
  if (info.frames > 0 && info.frames <= kMaxSamples / info.channels) wave.Samples.reserve(info.frames * info.channels);

  std::array<float, 8192> decoded{};
  std::array<std::int16_t, decoded.size()> converted;
  for (sf_count_t count; (count = sf_read_float(sound.get(), decoded.data(), decoded.size())) > 0;) {
    if (std::ssize(wave.Samples) + count > kMaxSamples) throw FormatError("The sound is too long.");
    // All of it, however much was read: a loop of a fixed length is vectorised.
    std::ranges::transform(decoded, converted.begin(), ToSample);
    wave.Samples.insert(wave.Samples.end(), converted.begin(), converted.begin() + count);
  }
  if (wave.FrameCount() == 0) throw FormatError("The sound holds no samples.");
  return wave;
}

}  // namespace pulselane
