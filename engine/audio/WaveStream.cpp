#include "engine/audio/WaveStream.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <condition_variable>
#include <span>
#include <thread>
#include <vector>

#include <fmt/format.h>

#include "base/Bytes.h"
#include "base/Debug.h"
#include "base/Error.h"
#include "base/Global.h"
#include "engine/audio/SoundFile.h"

namespace pulselane {
namespace {

/// Anything shorter is decoded whole: streaming it would save little.
constexpr std::int64_t kLeastBlocks = 4 * WaveStream::kBlocksAhead;

/// The most streams that wait for the decoder at once; each waits once at a time. Room for them is made at the
/// start, so that queueing one allocates nothing.
constexpr std::size_t kMostQueued = 64;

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
      std::shared_ptr<WaveStream> stream = queued_.front().lock();
      queued_.erase(queued_.begin());
      lock.unlock();
      if (stream) stream->DecodeAhead();
      // Should this be the last reference, the stream and its file are freed here, not under the lock that Follow
      // takes.
      stream.reset();
      lock.lock();
    }
  }

  std::mutex mutex_;
  std::condition_variable_any wake_;
  std::vector<std::weak_ptr<WaveStream>> queued_ = [] {
    std::vector<std::weak_ptr<WaveStream>> room;
    room.reserve(kMostQueued);
    return room;
  }();
  std::jthread thread_;  // last, so that it starts once the rest is there
};

std::shared_ptr<WaveStream> WaveStream::Open(std::shared_ptr<const std::string> file,
                                             std::unique_ptr<SoundFile>& decoder) {
  if (!decoder->IsMp3() || decoder->FrameCount() < kLeastBlocks * kBlockFrames) return nullptr;

  const std::shared_ptr<WaveStream> stream(
      new WaveStream(file, decoder->SampleRate(), decoder->Channels(), decoder->FrameCount()));
  const std::scoped_lock lock(stream->decoding_);
  stream->decoder_ = std::exchange(decoder, nullptr);
  stream->DecodeUntil({0, 0, std::min(kStartBlocks, stream->BlockCount())});
  if (stream->damaged_) throw FormatError("The sound is damaged at its start.");
  return stream;
}

WaveStream::WaveStream(std::shared_ptr<const std::string> file, int sampleRate, int channels, std::int64_t frameCount)
    : file_(std::move(file)),
      sampleRate_(sampleRate),
      channels_(channels),
      frameCount_(frameCount),
      blocks_(std::make_unique<std::atomic<const std::int16_t*>[]>(BlockCount())) {
  retired_.reserve(BlockCount());
}

WaveStream::~WaveStream() {
  for (std::int64_t block = 0; block < BlockCount(); ++block) delete[] blocks_[block].load();
  for (const std::int16_t* samples : retired_) delete[] samples;
}

void WaveStream::Follow(double seconds) {
  if (closed_) return;
  const auto frame = static_cast<std::int64_t>(std::max(0.0, seconds) * sampleRate_);
  const std::int64_t block = std::min(frame / kBlockFrames, BlockCount() - 1);
  playing_ = block;

  // The decoder frees what it passes by; this is for a stream that needs no decoding, or that is paused.
  if (block != followed_ || hasRetired_) {
    if (std::unique_lock lock(decoding_, std::try_to_lock); lock) {
      FreeUnwanted(WindowAt(block));
      followed_ = block;
    }
  }
  if (NeedsDecoding() && !jobQueued_.exchange(true)) Decoder::Get().Queue(weak_from_this());
}

void WaveStream::Close() { closed_ = true; }

WaveStream::Window WaveStream::WindowAt(std::int64_t playing) const {
  return {playing, playing - kBlocksBehind, std::min(playing + kBlocksAhead + 1, BlockCount())};
}

bool WaveStream::Window::Wants(std::int64_t block) const {
  return block < kStartBlocks || (block >= KeepFrom && block < KeepUntil);
}

std::int64_t WaveStream::FirstMissing(const Window& window) const {
  for (std::int64_t block = window.Playing; block < window.KeepUntil; ++block) {
    if (!blocks_[block].load()) return block;
  }
  return -1;
}

bool WaveStream::NeedsDecoding() const { return !closed_ && !damaged_ && FirstMissing(WindowAt(playing_)) >= 0; }

void WaveStream::GoTo(std::int64_t block) {
  if (!decoder_->Seek(block * kBlockFrames)) {
    decoder_ = decoder_->Again();
    block = 0;
  }
  nextBlock_ = block;
}

void WaveStream::DecodeUntil(const Window& window) {
  if (const std::int64_t missing = FirstMissing(window); missing >= 0 && missing != nextBlock_) GoTo(missing);
  while (nextBlock_ < window.KeepUntil && !closed_ && !damaged_) DecodeNextBlock(window);
  FreeUnwanted(window);
}

void WaveStream::DecodeNextBlock(const Window& window) {
  const std::int64_t block = nextBlock_++;
  const std::int64_t frames = std::min(kBlockFrames, frameCount_ - block * kBlockFrames);
  auto samples = std::make_unique<std::int16_t[]>(kBlockFrames * channels_);
  if (decoder_->Read({samples.get(), static_cast<std::size_t>(frames * channels_)}) < frames) {
    damaged_ = true;
    Debug::LogWarning("A sound broke off while it was being decoded; the rest of it is silent.");
  }
  if (window.Wants(block) && !blocks_[block].load()) blocks_[block] = samples.release();
}

void WaveStream::FreeUnwanted(const Window& window) {
  for (std::int64_t block = kStartBlocks; block < BlockCount(); ++block) {
    if (!window.Wants(block) && blocks_[block].load()) retired_.push_back(blocks_[block].exchange(nullptr));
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
    try {
      const std::scoped_lock lock(decoding_);
      while (NeedsDecoding()) DecodeUntil(WindowAt(playing_));
    } catch (const std::exception& error) {
      // As for a file that breaks off: whoever plays it is told, and the rest is silent.
      damaged_ = true;
      Debug::LogWarning(
          fmt::format("A sound could not be decoded further ({}); the rest of it is silent.", error.what()));
    }
    jobQueued_ = false;
    // Follow may have moved on meanwhile, and found the job still queued.
  } while (NeedsDecoding() && !jobQueued_.exchange(true));
}

}  // namespace pulselane
