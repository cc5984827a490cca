#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace pulselane {

class SoundFile;

/// A long MP3 that is decoded while it plays, so that it is ready as soon as its start is decoded and never takes
/// more memory than a few seconds of sound and the file itself.
///
/// The decoded sound is kept in blocks: those of its start for good, so that it can start again at once, and those
/// around the play position that `Follow` is told of. The blocks ahead are decoded on a thread that all streams share.
/// Reading a sample takes no lock and allocates nothing, so the audio thread may do it; a sample that is not decoded
/// reads as silence.
class WaveStream : public std::enable_shared_from_this<WaveStream> {
 public:
  static constexpr std::int64_t kBlockFrames = 1 << 14;
  /// Decoded before `Open` returns, and kept.
  static constexpr std::int64_t kStartBlocks = 4;
  /// Kept decoded ahead of the play position, and behind it.
  static constexpr std::int64_t kBlocksAhead = 8;
  static constexpr std::int64_t kBlocksBehind = 1;

  /// Null for a file that is better decoded whole: one that is not an MP3, or a short one. Otherwise it takes
  /// `decoder`, a reader of `file`, which has already refused a file that its frames show to be damaged. Throws
  /// FormatError when the start cannot be decoded.
  static std::shared_ptr<WaveStream> Open(std::shared_ptr<const std::string> file, std::unique_ptr<SoundFile>& decoder);

  WaveStream(const WaveStream&) = delete;
  WaveStream& operator=(const WaveStream&) = delete;
  ~WaveStream();

  int SampleRate() const { return sampleRate_; }
  int Channels() const { return channels_; }
  /// Exact from the start: the file's first frame says it, or its frames do.
  std::int64_t FrameCount() const { return frameCount_; }

  /// `frame` lies within the stream. Any thread, while it holds a `Reading`.
  std::int16_t Sample(std::int64_t frame, int channel) const {
    const std::int16_t* block = blocks_[frame / kBlockFrames].load();
    return block ? block[frame % kBlockFrames * channels_ + channel] : 0;
  }

  /// Keeps the blocks from being freed while it lives. Null does nothing.
  class Reading {
   public:
    explicit Reading(const WaveStream* stream) : stream_(stream) {
      if (stream_) stream_->readers_.fetch_add(1);
    }
    Reading(const Reading&) = delete;
    Reading& operator=(const Reading&) = delete;
    ~Reading() {
      if (stream_) stream_->readers_.fetch_sub(1);
    }

   private:
    const WaveStream* stream_;
  };

  /// Main thread, once a frame while it plays: where it plays, in seconds. What lies there and ahead is decoded in
  /// the background, about three seconds of it, and what lies behind is freed. A position that the decoder has not
  /// reached, or has passed, makes it seek there. Takes no lock that the decoder holds for long, and allocates nothing.
  void Follow(double seconds);
  /// Ends all decoding for good. The decoder stops after the block that it is decoding.
  void Close();

  bool IsDecoded(std::int64_t frame) const { return blocks_[frame / kBlockFrames].load() != nullptr; }
  /// Whether decoding found less sound than the file promised, or failed. The rest reads as silence.
  bool IsDamaged() const { return damaged_; }
  /// Whether the decoder has work for it.
  bool IsDecoding() const { return jobQueued_; }

 private:
  class Decoder;

  WaveStream(std::shared_ptr<const std::string> file, int sampleRate, int channels, std::int64_t frameCount);

  /// The blocks that are kept for one play position: the start, and those from `KeepFrom` up to `KeepUntil`. Taken
  /// from the one position that Follow stores, so that no thread sees half of a move.
  struct Window {
    std::int64_t Playing;
    std::int64_t KeepFrom;
    std::int64_t KeepUntil;
    bool Wants(std::int64_t block) const;
  };

  std::int64_t BlockCount() const { return (frameCount_ + kBlockFrames - 1) / kBlockFrames; }
  Window WindowAt(std::int64_t playing) const;
  /// The first block from the play position on that is wanted and not there, or -1.
  std::int64_t FirstMissing(const Window& window) const;
  bool NeedsDecoding() const;

  // These want `decoding_`.
  /// Seeks, or begins again from the start of the file where it cannot.
  void GoTo(std::int64_t block);
  void DecodeUntil(const Window& window);
  void DecodeNextBlock(const Window& window);
  void FreeUnwanted(const Window& window);

  void DecodeAhead();

  const std::shared_ptr<const std::string> file_;
  const int sampleRate_;
  const int channels_;
  const std::int64_t frameCount_;
  const std::unique_ptr<std::atomic<const std::int16_t*>[]> blocks_;
  mutable std::atomic<int> readers_ = 0;

  std::atomic<std::int64_t> playing_ = 0;  // the block that Follow was told of
  std::atomic<bool> jobQueued_ = false;
  std::atomic<bool> closed_ = false;
  std::atomic<bool> damaged_ = false;
  std::atomic<bool> hasRetired_ = false;
  std::int64_t followed_ = -1;  // the block at the last Follow that freed what lies behind it

  std::mutex decoding_;
  std::unique_ptr<SoundFile> decoder_;
  std::int64_t nextBlock_ = 0;                // the decoder's
  std::vector<const std::int16_t*> retired_;  // taken from `blocks_`, to be freed once no one reads
};

}  // namespace pulselane
