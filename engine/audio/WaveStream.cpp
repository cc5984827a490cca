#include "engine/audio/WaveStream.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <optional>
#include <span>
#include <string_view>
#include <thread>

#include "base/Bytes.h"
#include "base/Debug.h"
#include "base/Error.h"
#include "base/Global.h"
#include "engine/audio/SoundFile.h"

namespace pulselane {
namespace {

/// Anything shorter is decoded whole: streaming it would save little.
constexpr std::int64_t kLeastBlocks = 4 * WaveStream::kBlocksAhead;

/// What the frames of an MP3 show of it.
enum class Mp3Check {
  Unknown,  ///< not an MP3, or one that does not give its length in its first frame
  Intact,
  Damaged,
};

/// One MPEG audio frame header.
struct FrameHeader {
  int Version = 0;  // 1, 2, or 3 for 2.5
  int Layer = 0;
  int SampleRate = 0;
  int Length = 0;  // in bytes, the header included; 0 for a free-format frame
  bool Mono = false;
  bool HasCrc = false;

  static std::optional<FrameHeader> Read(ByteSpan bytes) {
    if (bytes.size() < 4 || bytes[0] != 0xFF || (bytes[1] & 0xE0) != 0xE0) return std::nullopt;
    constexpr std::array<int, 4> kVersions{3, 0, 2, 1};
    constexpr std::array<std::array<int, 3>, 4> kRates{{{44100, 48000, 32000}, {22050, 24000, 16000}, {}, {}}};
    constexpr std::array<std::array<int, 15>, 5> kBitRates{{
        {0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448},  // 1, layer I
        {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384},     // 1, layer II
        {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320},      // 1, layer III
        {0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256},     // 2 and 2.5, layer I
        {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160},          // 2 and 2.5, layers II and III
    }};
    FrameHeader header;
    header.Version = kVersions[(bytes[1] >> 3) & 3];
    header.Layer = 4 - ((bytes[1] >> 1) & 3);
    const int bitRateIndex = bytes[2] >> 4;
    const int rateIndex = (bytes[2] >> 2) & 3;
    if (header.Version == 0 || header.Layer == 4 || bitRateIndex == 15 || rateIndex == 3) return std::nullopt;

    header.SampleRate = kRates[header.Version == 1 ? 0 : 1][rateIndex] / (header.Version == 3 ? 2 : 1);
    const int table = header.Version == 1 ? header.Layer - 1 : header.Layer == 1 ? 3 : 4;
    const int bitRate = kBitRates[table][bitRateIndex] * 1000;
    const int padding = (bytes[2] >> 1) & 1;
    if (header.Layer == 1) {
      header.Length = (12 * bitRate / header.SampleRate + padding) * 4;
    } else {
      const int perSlot = header.Layer == 3 && header.Version != 1 ? 72 : 144;
      header.Length = perSlot * bitRate / header.SampleRate + padding;
    }
    header.Mono = (bytes[3] >> 6) == 3;
    header.HasCrc = (bytes[1] & 1) == 0;
    return header;
  }

  bool Continues(const FrameHeader& first) const {
    return Version == first.Version && Layer == first.Layer && SampleRate == first.SampleRate && Length > 0;
  }

  /// The number of frames that an information frame announces, which LAME's and its kind's first frame is.
  std::optional<std::uint32_t> AnnouncedFrames(ByteSpan frame) const {
    if (Layer != 3) return std::nullopt;
    const int sideInfo = Version == 1 ? (Mono ? 17 : 32) : (Mono ? 9 : 17);
    const auto tag = frame.subspan(std::min<std::size_t>(frame.size(), 4 + (HasCrc ? 2 : 0) + sideInfo));
    const auto word = [&](std::size_t at) {
      return std::uint32_t{tag[at]} << 24 | std::uint32_t{tag[at + 1]} << 16 | std::uint32_t{tag[at + 2]} << 8 |
             tag[at + 3];
    };
    if (tag.size() < 12) return std::nullopt;
    const std::string_view name(reinterpret_cast<const char*>(tag.data()), 4);
    if ((name != "Xing" && name != "Info") || (word(4) & 1) == 0) return std::nullopt;
    return word(8);
  }
};

bool StartsWith(ByteSpan bytes, std::string_view text) {
  return bytes.size() >= text.size() && std::equal(text.begin(), text.end(), bytes.begin());
}

/// Walks from frame to frame, which takes a millisecond where decoding takes a hundred, so that a file that has been
/// cut short or has garbage in it is refused before any of it is played.
Mp3Check CheckMp3(ByteSpan file) {
  std::size_t at = 0;
  if (StartsWith(file, "ID3") && file.size() >= 10) {
    const auto size = (file[6] & 0x7F) << 21 | (file[7] & 0x7F) << 14 | (file[8] & 0x7F) << 7 | (file[9] & 0x7F);
    at = 10 + static_cast<std::size_t>(size) + ((file[5] & 0x10) ? 10 : 0);
  }
  const auto first = FrameHeader::Read(file.subspan(std::min(at, file.size())));
  if (!first || first->Length == 0 || at + first->Length > file.size()) return Mp3Check::Unknown;
  const auto announced = first->AnnouncedFrames(file.subspan(at, first->Length));
  if (!announced) return Mp3Check::Unknown;

  std::uint32_t frames = 0;
  for (at += first->Length; at < file.size(); ++frames) {
    const auto rest = file.subspan(at);
    const auto header = FrameHeader::Read(rest);
    if (!header || !header->Continues(*first)) {
      // Tags may follow the last frame.
      const bool tagged = StartsWith(rest, "TAG") || StartsWith(rest, "APETAGEX") || StartsWith(rest, "LYRICS");
      return tagged && frames >= *announced ? Mp3Check::Intact : Mp3Check::Damaged;
    }
    if (static_cast<std::size_t>(header->Length) > rest.size()) return Mp3Check::Damaged;
    at += header->Length;
  }
  return frames >= *announced ? Mp3Check::Intact : Mp3Check::Damaged;
}

}  // namespace

/// Decodes ahead of the play position of every stream that asks. A thread of its own rather than the pool: a song
/// that is heard wants a little decoding all the time, and the pool's work is what a stepped clock waits for.
class WaveStream::Decoder {
 public:
  Decoder() : thread_([this](const std::stop_token& stop) { Work(stop); }) {}
  ~Decoder() {
    thread_.request_stop();
    thread_.join();
  }
  static Decoder& Get() { return Global<Decoder>::Get(); }

  void Queue(std::weak_ptr<WaveStream> stream) {
    {
      const std::scoped_lock lock(mutex_);
      queued_.push_back(std::move(stream));
    }
    wake_.notify_one();
  }

 private:
  void Work(const std::stop_token& stop) {
    std::unique_lock lock(mutex_);
    while (wake_.wait(lock, stop, [&] { return !queued_.empty(); })) {
      const std::shared_ptr<WaveStream> stream = queued_.front().lock();
      queued_.pop_front();
      lock.unlock();
      if (stream) Debug::Guard([&] { stream->DecodeAhead(); });
      lock.lock();
    }
  }

  std::mutex mutex_;
  std::condition_variable_any wake_;
  std::deque<std::weak_ptr<WaveStream>> queued_;
  std::jthread thread_;  // last, so that it starts once the rest is there
};

std::shared_ptr<WaveStream> WaveStream::Open(std::shared_ptr<const std::string> file) {
  switch (CheckMp3(AsBytes(*file))) {
    case Mp3Check::Unknown: return nullptr;
    case Mp3Check::Damaged: throw FormatError("The sound is damaged: its frames break off before its end.");
    case Mp3Check::Intact: break;
  }
  auto decoder = std::make_unique<SoundFile>(AsBytes(*file));
  if (decoder->FrameCount() < kLeastBlocks * kBlockFrames) return nullptr;

  const std::shared_ptr<WaveStream> stream(
      new WaveStream(file, decoder->SampleRate(), decoder->Channels(), decoder->FrameCount()));
  const std::scoped_lock lock(stream->decoding_);
  stream->decoder_ = std::move(decoder);
  stream->DecodeUntil(kStartBlocks);
  if (stream->damaged_) throw FormatError("The sound is damaged at its start.");
  return stream;
}

WaveStream::WaveStream(std::shared_ptr<const std::string> file, int sampleRate, int channels, std::int64_t frameCount)
    : file_(std::move(file)),
      sampleRate_(sampleRate),
      channels_(channels),
      frameCount_(frameCount),
      blocks_(std::make_unique<std::atomic<const std::int16_t*>[]>(BlockCount())) {}

WaveStream::~WaveStream() {
  for (std::int64_t block = 0; block < BlockCount(); ++block) delete[] blocks_[block].load();
  for (const std::int16_t* samples : retired_) delete[] samples;
}

void WaveStream::Follow(double seconds) {
  if (closed_) return;
  const auto frame = static_cast<std::int64_t>(std::max(0.0, seconds) * sampleRate_);
  const std::int64_t block = std::min(frame / kBlockFrames, BlockCount() - 1);
  playing_ = block;
  keepFrom_ = block - kBlocksBehind;
  keepUntil_ = std::min(block + kBlocksAhead + 1, BlockCount());

  // The decoder frees what it passes by; this is for a stream that needs no decoding, or that is paused.
  if (block != followed_ || hasRetired_) {
    if (std::unique_lock lock(decoding_, std::try_to_lock); lock) {
      FreeUnwanted();
      followed_ = block;
    }
  }
  if (NeedsDecoding() && !jobQueued_.exchange(true)) Decoder::Get().Queue(weak_from_this());
}

void WaveStream::Close() { closed_ = true; }

bool WaveStream::IsWanted(std::int64_t block) const {
  return block < kStartBlocks || (block >= keepFrom_ && block < keepUntil_);
}

std::int64_t WaveStream::FirstMissing() const {
  for (std::int64_t block = playing_; block < keepUntil_; ++block) {
    if (!blocks_[block].load()) return block;
  }
  return -1;
}

bool WaveStream::NeedsDecoding() const { return !closed_ && !damaged_ && FirstMissing() >= 0; }

void WaveStream::Restart() {
  decoder_ = std::make_unique<SoundFile>(AsBytes(*file_));
  nextBlock_ = 0;
}

void WaveStream::DecodeUntil(std::int64_t end) {
  if (const std::int64_t missing = FirstMissing(); missing >= 0 && missing < nextBlock_) Restart();
  while (nextBlock_ < std::min(end, BlockCount()) && !closed_ && !damaged_) DecodeNextBlock();
  FreeUnwanted();
}

void WaveStream::DecodeNextBlock() {
  const std::int64_t block = nextBlock_++;
  const std::int64_t frames = std::min(kBlockFrames, frameCount_ - block * kBlockFrames);
  auto samples = std::make_unique<std::int16_t[]>(kBlockFrames * channels_);
  if (decoder_->Read({samples.get(), static_cast<std::size_t>(frames * channels_)}) < frames) {
    damaged_ = true;
    Debug::LogWarning("A sound broke off while it was being decoded; the rest of it is silent.");
  }
  if (IsWanted(block) && !blocks_[block].load()) blocks_[block] = samples.release();
}

void WaveStream::FreeUnwanted() {
  for (std::int64_t block = kStartBlocks; block < BlockCount(); ++block) {
    if (!IsWanted(block) && blocks_[block].load()) retired_.push_back(blocks_[block].exchange(nullptr));
  }
  // A reader that began before the exchange may still hold a block; one that begins after it finds none.
  if (readers_ == 0) {
    for (const std::int16_t* samples : retired_) delete[] samples;
    retired_.clear();
  }
  hasRetired_ = !retired_.empty();
}

void WaveStream::DecodeAhead() {
  do {
    {
      const std::scoped_lock lock(decoding_);
      while (NeedsDecoding()) DecodeUntil(keepUntil_);
    }
    jobQueued_ = false;
    // Follow may have moved on meanwhile, and found the job still queued.
  } while (NeedsDecoding() && !jobQueued_.exchange(true));
}

}  // namespace pulselane
