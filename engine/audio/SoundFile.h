#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "base/Bytes.h"

struct sf_private_tag;

namespace pulselane {

/// A sound file in memory, open for reading with libsndfile: what `Waveform` and `WaveStream` decode with.
class SoundFile {
 public:
  /// `content` must outlive this. Throws FormatError unless it is a mono or stereo sound that libsndfile can read.
  ///
  /// An MP3 without an information frame is read as if it had one that gives the number of its frames: libsndfile
  /// would otherwise take its length from the first frame's bit rate, and stop there, which of a VBR file is far short
  /// of its end.
  explicit SoundFile(ByteSpan content);
  SoundFile(const SoundFile&) = delete;
  SoundFile& operator=(const SoundFile&) = delete;
  ~SoundFile();

  int SampleRate() const { return sampleRate_; }
  int Channels() const { return channels_; }
  /// As the file claims it, or an MP3's frames.
  std::int64_t FrameCount() const { return frameCount_; }

  /// Fills `samples` with whole frames, and gives how many frames it read: fewer only at the end, or at damage.
  std::int64_t Read(std::span<std::int16_t> samples);
  /// Goes to `frame`, so that the next Read begins there with the samples that a read from the start gives. False
  /// where libsndfile cannot seek; the position is then unknown.
  bool Seek(std::int64_t frame);

  /// Where libsndfile reads from: `Prefix`, then `Content`.
  struct Memory {
    std::string Prefix;
    ByteSpan Content;
    std::int64_t Offset = 0;
  };

 private:
  Memory memory_;  // libsndfile keeps its address
  sf_private_tag* file_ = nullptr;
  int sampleRate_ = 0;
  int channels_ = 0;
  std::int64_t frameCount_ = 0;
};

}  // namespace pulselane
