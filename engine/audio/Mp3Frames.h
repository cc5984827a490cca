#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "base/Bytes.h"

namespace pulselane {

/// One MPEG audio frame header.
struct Mp3FrameHeader {
  int Version = 0;  ///< 1, 2, or 3 for 2.5
  int Layer = 0;
  int SampleRate = 0;
  int Length = 0;  ///< in bytes, the header included; 0 for a free-format frame, whose header does not give it
  bool Mono = false;
  bool HasCrc = false;
  std::uint8_t Bytes[4] = {};

  static std::optional<Mp3FrameHeader> Read(ByteSpan bytes);
  /// Whether a frame with this header can follow `first` in one stream. The bit rate may change.
  bool Continues(const Mp3FrameHeader& first) const;
  /// Where a Layer III frame's information tag begins: right after its header and side information, where encoders
  /// write it whether the frame has a checksum or not.
  std::size_t TagOffset() const;
  /// The samples of one channel that a frame holds.
  int SamplesPerFrame() const;
};

/// What a walk from frame to frame shows of an MP3, which takes a millisecond where decoding takes a hundred.
///
/// Tags before the first frame are skipped, however many there are, and so is anything else before it: the first
/// frame is the first of three that follow each other. Tags after the last frame, and any bytes there that are no
/// frame (zeros, or the items of an APE tag whose header is missing), are no damage. A last frame cut short, frames
/// that begin again after bytes that are none, and fewer frames than the information frame announces are.
struct Mp3Frames {
  /// False for anything in which no frames of a known length follow each other, and for a WAV.
  bool IsMp3 = false;
  /// Why the MP3 cannot be played; empty when it can.
  std::string Fault;
  /// The number of frames that an information frame (`Xing` or `Info`, an encoder's first frame) announces.
  std::optional<std::uint32_t> Announced;
  /// The frames of sound that the walk found, the information frame not among them.
  std::uint32_t Count = 0;
  /// Where the first frame begins, the information frame when there is one.
  std::size_t FirstFrame = 0;
  /// Where the last whole frame ends.
  std::size_t End = 0;
  Mp3FrameHeader First;

  bool Damaged() const { return !Fault.empty(); }
  /// Where the frames of sound begin, past the information frame.
  std::size_t FirstSound() const { return FirstFrame + (Announced ? First.Length : 0); }

  static Mp3Frames Walk(ByteSpan file);
};

/// An information frame like `like` that announces `frames` frames: what an MP3 without one can be read through, so
/// that its length is that of its frames rather than a guess from the first one's bit rate. Empty for layers I and II,
/// which have none.
std::string Mp3InformationFrame(const Mp3FrameHeader& like, std::uint32_t frames);

/// A frame like `like` at the lowest bit rate, which holds silence: as the first of a stream, it makes the decoder
/// guess its length as long as it can be. Of layers I and II, whose every band it leaves without bits.
std::string Mp3SilentFrame(const Mp3FrameHeader& like);

/// A copy of the information frame `frame`, which begins with `header`, that announces `frames` frames in a stream of
/// `bytes` bytes instead, and keeps the rest of what it says (the encoder's silence at the start and the end among it).
std::string Mp3InformationFrame(const Mp3FrameHeader& header, ByteSpan frame, std::uint32_t frames,
                                std::uint32_t bytes);

}  // namespace pulselane
