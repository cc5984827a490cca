#include "engine/audio/SoundFile.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <mutex>

#include <fmt/format.h>
#include <sndfile.h>

#include "base/Error.h"
#include "engine/audio/Mp3Frames.h"

namespace pulselane {
namespace {

SoundFile::Memory& MemoryOf(void* self) { return *static_cast<SoundFile::Memory*>(self); }
sf_count_t& OffsetOf(void* self) { return MemoryOf(self).Offset; }

sf_count_t Length(void* self) { return std::ssize(MemoryOf(self).Prefix) + std::ssize(MemoryOf(self).Content); }
sf_count_t Tell(void* self) { return OffsetOf(self); }

sf_count_t Seek(sf_count_t offset, int whence, void* self) {
  const sf_count_t length = Length(self);
  const sf_count_t origin = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? Tell(self) : length;
  return OffsetOf(self) = origin + std::clamp(offset, -origin, length - origin);
}

sf_count_t Read(void* target, sf_count_t wanted, void* self) {
  const SoundFile::Memory& memory = MemoryOf(self);
  auto* out = static_cast<std::uint8_t*>(target);
  sf_count_t count = 0;
  const auto take = [&](ByteSpan part, sf_count_t partStart) {
    const sf_count_t from = std::clamp<sf_count_t>(Tell(self) + count - partStart, 0, std::ssize(part));
    const sf_count_t taken = std::clamp<sf_count_t>(wanted - count, 0, std::ssize(part) - from);
    std::copy_n(part.begin() + from, taken, out + count);
    count += taken;
  };
  take(AsBytes(memory.Prefix), 0);
  take(memory.Content, std::ssize(memory.Prefix));
  OffsetOf(self) += count;
  return count;
}

// Decoded MP3 overshoots full scale, which libsndfile's own conversion would wrap around into a crack.
std::int16_t ToSample(float value) {
  const float scaled = value * 32768.0f;
  return static_cast<std::int16_t>(std::min(32767.0f, std::max(-32768.0f, scaled + std::copysign(0.5f, scaled))));
}

}  // namespace

SoundFile::SoundFile(ByteSpan content) : memory_{.Content = content} {
  if (const Mp3Frames frames = Mp3Frames::Walk(content); frames.IsMp3 && !frames.Announced && frames.Count > 0) {
    memory_.Prefix = Mp3InformationFrame(frames.First, frames.Count);
    if (!memory_.Prefix.empty()) memory_.Content = content.subspan(frames.FirstFrame);
  }
  static SF_VIRTUAL_IO io{&pulselane::Length, &pulselane::Seek, &pulselane::Read, nullptr, &Tell};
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

bool SoundFile::Seek(std::int64_t frame) { return sf_seek(file_, frame, SEEK_SET) == frame; }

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
