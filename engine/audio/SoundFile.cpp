#include "engine/audio/SoundFile.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <mutex>
#include <string_view>
#include <vector>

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

bool IsWav(ByteSpan content) {
  const std::string_view start(reinterpret_cast<const char*>(content.data()), std::min<std::size_t>(content.size(), 4));
  return start == "RIFF" || start == "RIFX" || start == "RF64";
}

}  // namespace

SoundFile::SoundFile(ByteSpan content) : memory_{.Content = content} {
  const Mp3Frames frames = Mp3Frames::Walk(content);
  if (frames.IsMp3) {
    if (frames.Damaged()) throw FormatError(fmt::format("The sound is damaged: {}.", frames.Fault));
    frameSamples_ = frames.First.SamplesPerFrame();
    mp3Frames_ = frames.Count;
    // From the first frame to the last: the decoder is not given what lies around them, which it may take for sound
    // or give up on.
    memory_.Content = content.subspan(frames.FirstFrame, frames.End - frames.FirstFrame);
    if (frames.First.Layer != 3) {
      // Layers I and II have no information frame, and libsndfile stops at the length that it guesses from the first
      // frame's bit rate. A silent frame at the lowest rate in front makes that guess too long rather than too short;
      // its samples are skipped, and the length is that of the frames.
      memory_.Prefix = Mp3SilentFrame(frames.First);
      skipped_ = frameSamples_;
    } else if (!frames.Announced) {
      memory_.Prefix = Mp3InformationFrame(frames.First, frames.Count);
    } else if (*frames.Announced != frames.Count) {
      memory_.Prefix = Mp3InformationFrame(frames.First, memory_.Content.first(frames.First.Length), frames.Count,
                                           static_cast<std::uint32_t>(memory_.Content.size()));
      memory_.Content = memory_.Content.subspan(frames.First.Length);
    }
  } else if (!IsWav(content)) {
    // libsndfile would find sound in anything that has bytes like a frame header here and there.
    throw FormatError("Not a playable sound: it is neither an MP3 nor a WAV.");
  }
  Open();
}

SoundFile::SoundFile(Memory memory, int frameSamples, std::int64_t frames, std::int64_t skipped)
    : memory_(std::move(memory)), frameSamples_(frameSamples), mp3Frames_(frames), skipped_(skipped) {
  Open();
}

std::unique_ptr<SoundFile> SoundFile::Again() const {
  return std::unique_ptr<SoundFile>(
      new SoundFile({memory_.Prefix, memory_.Content}, frameSamples_, mp3Frames_, skipped_));
}

void SoundFile::Open() {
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
  frameCount_ = skipped_ > 0 ? mp3Frames_ * frameSamples_ : info.frames;
  if (channels_ < 1 || channels_ > 2) {
    sf_close(file_);
    throw FormatError(fmt::format("A sound must be mono or stereo, not {} channels.", channels_));
  }
  if (skipped_ > 0) {
    std::vector<std::int16_t> silence(static_cast<std::size_t>(skipped_ * channels_));
    if (Read(silence) < skipped_) {
      sf_close(file_);
      throw FormatError("The sound is damaged at its start.");
    }
  }
}

SoundFile::~SoundFile() { sf_close(file_); }

bool SoundFile::Seek(std::int64_t frame) { return sf_seek(file_, frame + skipped_, SEEK_SET) == frame + skipped_; }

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
