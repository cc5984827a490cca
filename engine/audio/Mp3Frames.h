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
  int Length = 0;  ///< in bytes, the header included; 0 for a free-format frame
  bool Mono = false;
  bool HasCrc = false;
  std::uint8_t Bytes[4] = {};

  static std::optional<Mp3FrameHeader> Read(ByteSpan bytes);
  /// Whether a frame with this header can follow `first` in one stream. The bit rate may change.
  bool Continues(const Mp3FrameHeader& first) const;
  /// Where a Layer III frame's information tag begins, after its header and side information.
  std::size_t TagOffset() const;
};

/// What a walk from frame to frame shows of an MP3, which takes a millisecond where decoding takes a hundred.
struct Mp3Frames {
  /// False for anything that does not begin, after a tag, with a frame of a known length.
  bool IsMp3 = false;
  /// The frames break off before the file's end, or are fewer than the information frame announces.
  bool Damaged = false;
  /// The number of frames that an information frame (`Xing` or `Info`, an encoder's first frame) announces.
  std::optional<std::uint32_t> Announced;
  /// The frames of sound that the walk found, the information frame not among them.
  std::uint32_t Count = 0;
  /// Where the first frame begins, past any tag before it.
  std::size_t FirstFrame = 0;
  Mp3FrameHeader First;

  static Mp3Frames Walk(ByteSpan file);
};

/// An information frame like `like` that announces `frames` frames: what an MP3 without one can be read through, so
/// that its length is that of its frames rather than a guess from the first one's bit rate. Empty for layers I and II,
/// which have none.
std::string Mp3InformationFrame(const Mp3FrameHeader& like, std::uint32_t frames);

}  // namespace pulselane
