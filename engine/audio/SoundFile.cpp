#include "engine/audio/SoundFile.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <mutex>

#include <fmt/format.h>
#include <sndfile.h>

#include "base/Error.h"

namespace pulselane {
namespace {

ByteSpan& ContentOf(void* self) { return static_cast<SoundFile::Memory*>(self)->Content; }
sf_count_t& OffsetOf(void* self) { return static_cast<SoundFile::Memory*>(self)->Offset; }

sf_count_t Length(void* self) { return std::ssize(ContentOf(self)); }
sf_count_t Tell(void* self) { return OffsetOf(self); }

sf_count_t Seek(sf_count_t offset, int whence, void* self) {
  const sf_count_t length = Length(self);
  const sf_count_t origin = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? Tell(self) : length;
  return OffsetOf(self) = origin + std::clamp(offset, -origin, length - origin);
}

sf_count_t Read(void* target, sf_count_t wanted, void* self) {
  const auto rest = ContentOf(self).subspan(Tell(self));
  const auto count = std::clamp<sf_count_t>(wanted, 0, std::ssize(rest));
  std::copy_n(rest.begin(), count, static_cast<std::uint8_t*>(target));
  OffsetOf(self) += count;
  return count;
}

// Decoded MP3 overshoots full scale, which libsndfile's own conversion would wrap around into a crack.
std::int16_t ToSample(float value) {
  const float scaled = value * 32768.0f;
  return static_cast<std::int16_t>(std::min(32767.0f, std::max(-32768.0f, scaled + std::copysign(0.5f, scaled))));
}

}  // namespace

SoundFile::SoundFile(ByteSpan content) : memory_{content} {
  static SF_VIRTUAL_IO io{&pulselane::Length, &Seek, &pulselane::Read, nullptr, &Tell};
  SF_INFO info{};
  {
    // libsndfile keeps the outcome of an open in a global.
    static std::mutex opening;
    const std::scoped_lock lock(opening);
    file_ = sf_open_virtual(&io, SFM_READ, &info, &memory_);
    if (!file_) throw FormatError(fmt::format("Not a playable sound: {}", sf_strerror(nullptr)));
  }
  sampleRate_ = info.samplerate;
  channels_ = info.channels;
  frameCount_ = info.frames;
  if (channels_ > 2) {
    sf_close(file_);
    throw FormatError(fmt::format("A sound must be mono or stereo, not {} channels.", channels_));
  }
}

SoundFile::~SoundFile() { sf_close(file_); }

std::int64_t SoundFile::Read(std::span<std::int16_t> samples) {
  std::array<float, 8192> decoded{};
  std::int64_t done = 0;
  while (done < std::ssize(samples)) {
    const auto wanted = std::min<sf_count_t>(decoded.size(), std::ssize(samples) - done);
    const sf_count_t count = sf_read_float(file_, decoded.data(), wanted);
    if (count <= 0) break;
    // All of it, however much was read: a loop of a fixed length is vectorised.
    std::array<std::int16_t, decoded.size()> converted;
    std::ranges::transform(decoded, converted.begin(), ToSample);
    std::copy_n(converted.begin(), count, samples.begin() + done);
    done += count;
  }
  return done / channels_;
}

}  // namespace pulselane
