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
  /// `content` must outlive this. Throws FormatError unless it is a mono or stereo MP3 or WAV that libsndfile can
  /// read, and for an MP3 that its frames show to be damaged (`Mp3Frames`).
  ///
  /// An MP3 is read from its first frame to its last, whatever lies around them, and as if its information frame gave
  /// the number of frames that the walk found: libsndfile would otherwise take the length of one without it from the
  /// first frame's bit rate, and stop there, which of a VBR file is far short of its end; and stop at the count of
  /// one that announces too few.
  explicit SoundFile(ByteSpan content);
  SoundFile(const SoundFile&) = delete;
  SoundFile& operator=(const SoundFile&) = delete;
  ~SoundFile();

  /// Another reader of the same sound from its start, which walks no frames again.
  std::unique_ptr<SoundFile> Again() const;

  int SampleRate() const { return sampleRate_; }
  int Channels() const { return channels_; }
  /// As a WAV claims it; an MP3's frames give it, exactly.
  std::int64_t FrameCount() const { return frameCount_; }
  bool IsMp3() const { return frameSamples_ > 0; }
  /// The samples of one channel that an MP3 frame holds; 0 for a WAV.
  int FrameSamples() const { return frameSamples_; }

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
  SoundFile(Memory memory, int frameSamples, std::int64_t frames, std::int64_t skipped);
  void Open();

  Memory memory_;  // libsndfile keeps its address
  sf_private_tag* file_ = nullptr;
  int sampleRate_ = 0;
  int channels_ = 0;
  std::int64_t frameCount_ = 0;
  int frameSamples_ = 0;
  std::int64_t mp3Frames_ = 0;  // the frames of sound that the walk found
  std::int64_t skipped_ = 0;    // the samples of a frame put in front, which are not the sound's
};

}  // namespace pulselane
