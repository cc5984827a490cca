#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <optional>
#include <string>

#include <gmock/gmock.h>

#include "base/Error.h"
#include "engine/audio/Waveform.h"
#include "tests/support/HeadlessApp.h"
#include "tests/support/Sounds.h"

namespace pulselane::mp3 {
namespace {

constexpr int kRate = 44100;
/// What a Layer III decoder puts in front of the sound where no information frame says how much to cut off, with the
/// encoder's own silence: the most by which a file without one may differ from the same sound with it.
constexpr int kEncoderDelay = 1152 + 1105;

/// Quiet for its first second, then loud and changing, so that a VBR file's first frames misstate its bit rate.
Waveform QuietThenLoud(double seconds) {
  return MakeWave(seconds, [](double time) {
    if (time < 1) return 0.001 * std::sin(2 * std::numbers::pi * 220 * time);
    const double pitch = 220 * (1 + std::fmod(time, 3.0));
    return 0.3 * std::sin(2 * std::numbers::pi * pitch * time) +
           0.2 * std::sin(2 * std::numbers::pi * 7.1 * pitch * time);
  });
}

std::uint8_t At(const std::string& bytes, std::size_t at) { return static_cast<std::uint8_t>(bytes.at(at)); }

/// The length of the MPEG-1 frame at `at`, at 44.1 kHz.
std::size_t FrameLength(const std::string& mp3, std::size_t at) {
  constexpr int kLayer3[] = {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320};
  return 144 * kLayer3[At(mp3, at + 2) >> 4] * 1000 / kRate + ((At(mp3, at + 2) >> 1) & 1);
}

/// The MP3 without its first frame, which an encoder fills with its length: as an encoder writes it when told not to.
std::string WithoutItsHeader(const std::string& mp3) { return mp3.substr(FrameLength(mp3, 0)); }

/// Where the first frame's information tag begins.
std::size_t TagIn(const std::string& mp3) {
  const std::size_t tag = std::min(mp3.find("Info"), mp3.find("Xing"));
  EXPECT_LT(tag, FrameLength(mp3, 0));
  return tag;
}

/// The information frame's count of frames, big-endian after the tag's name and flags, set to `frames`.
std::string Announcing(std::string mp3, std::uint32_t frames) {
  const std::size_t tag = TagIn(mp3);
  for (int byte = 0; byte < 4; ++byte) mp3[tag + 8 + byte] = static_cast<char>(frames >> (24 - 8 * byte));
  return mp3;
}

std::uint32_t AnnouncedIn(const std::string& mp3) {
  const std::size_t tag = TagIn(mp3);
  std::uint32_t frames = 0;
  for (int byte = 0; byte < 4; ++byte) frames = frames << 8 | At(mp3, tag + 8 + byte);
  return frames;
}

/// A synchsafe size of ID3v2: seven bits a byte.
std::string Synchsafe(std::size_t size) {
  std::string bytes(4, '\0');
  for (int byte = 0; byte < 4; ++byte) bytes[byte] = static_cast<char>((size >> (21 - 7 * byte)) & 0x7F);
  return bytes;
}

/// An ID3v2 tag of one text frame, with the footer that version 4 may have.
std::string Id3v2(bool footer = false) {
  const std::string frame = std::string("TIT2") + '\0' + '\0' + '\0' + '\x06' + '\0' + '\0' + '\x03' + "Song!";
  const std::string flags(1, footer ? '\x10' : '\0');
  const std::string version = footer ? std::string("\x04\x00", 2) : std::string("\x03\x00", 2);
  const std::string body = frame + std::string(200, '\0');
  std::string tag = "ID3" + version + flags + Synchsafe(body.size()) + body;
  if (footer) tag += "3DI" + version + flags + Synchsafe(body.size());
  return tag;
}

std::string LittleWord(std::uint32_t value) {
  std::string bytes(4, '\0');
  for (int byte = 0; byte < 4; ++byte) bytes[byte] = static_cast<char>(value >> (8 * byte));
  return bytes;
}

/// An APE tag of one item: of version 2 with or without its header, or of version 1, which has none.
std::string ApeTag(int version, bool header) {
  const std::string item = LittleWord(5) + LittleWord(0) + "Title" + '\0' + "Song!";
  const auto mark = [&](bool isHeader) {
    const std::uint32_t flags = (header ? 1u << 31 : 0) | (isHeader ? 1u << 29 : 0);
    return "APETAGEX" + LittleWord(version == 1 ? 1000 : 2000) + LittleWord(item.size() + 32) + LittleWord(1) +
           LittleWord(flags) + std::string(8, '\0');
  };
  return (header ? mark(true) : "") + item + mark(false);
}

/// A frame of MPEG-1 at 44.1 kHz, stereo, that holds silence: a header and zeros, which leave every band of each
/// layer without bits.
std::string SilentFrame(int layer, int bitRateIndex) {
  constexpr int kBitRates[3][15] = {{0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448},
                                    {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384},
                                    {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320}};
  const int bitRate = kBitRates[layer - 1][bitRateIndex] * 1000;
  const std::size_t length = layer == 1 ? 12 * bitRate / kRate * 4 : 144 * bitRate / kRate;
  std::string frame(length, '\0');
  frame[0] = '\xFF';
  frame[1] = static_cast<char>(0xF8 | (4 - layer) << 1 | 1);
  frame[2] = static_cast<char>(bitRateIndex << 4);
  return frame;
}

/// `count` silent frames, the first at a high bit rate and the rest at a low one, as a guess from the first frame
/// would misjudge.
std::string SilentFrames(int layer, int count) {
  std::string frames = SilentFrame(layer, 14);
  for (int frame = 1; frame < count; ++frame) frames += SilentFrame(layer, 4);
  return frames;
}

/// Each frame header's bits set in `mask` flipped at frame `which`.
std::string WithHeaderBits(std::string mp3, int which, int byte, std::uint8_t mask) {
  std::size_t at = 0;
  for (int frame = 0; frame < which; ++frame) at += FrameLength(mp3, at);
  mp3[at + byte] = static_cast<char>(At(mp3, at + byte) ^ mask);
  return mp3;
}

TEST(Mp3, PlaysWhatOtherPlayersPlayAndRefusesWhatIsBroken) {
  const HeadlessApp app;
  const std::string cbr = Mp3File(QuietThenLoud(3));
  const std::string vbr = Mp3File(QuietThenLoud(3), true);
  const std::string longVbr = Mp3File(QuietThenLoud(20), true);
  const std::int64_t length = Waveform::Decode(AsBytes(cbr)).FrameCount();
  const std::int64_t vbrLength = Waveform::Decode(AsBytes(vbr)).FrameCount();
  const std::int64_t longLength = Waveform::Decode(AsBytes(longVbr)).FrameCount();
  ASSERT_GT(AnnouncedIn(cbr), 100u);

  // The header frame marked as having a checksum: encoders still write its tag right after the side information.
  const std::string checked = WithHeaderBits(cbr, 0, 1, 0x01);
  std::string freeFormatJunk;
  while (freeFormatJunk.size() < 100 * 1024) freeFormatJunk += std::string("\xFF\xFF\x02\x00", 4);
  // Free format: each header of a CBR file without its bit rate, which only the distance to the next one gives.
  std::string freeFormat = WithoutItsHeader(cbr);
  for (std::size_t at = 0; at < freeFormat.size(); at += FrameLength(WithoutItsHeader(cbr), at))
    freeFormat[at + 2] = static_cast<char>(At(freeFormat, at + 2) & 0x0F);

  const struct {
    const char* what;
    std::string file;
    std::optional<std::int64_t> frames;  // none for a file that is refused
    int slack = 0;
  } cases[] = {
      {"as encoded", cbr, length},
      {"64 zero bytes after it", cbr + std::string(64, '\0'), length},
      {"an ID3v2 tag after it", cbr + Id3v2(), length},
      {"an ID3v2.4 tag with its footer after it", cbr + Id3v2(true), length},
      {"an APEv2 tag without its header after it", cbr + ApeTag(2, false), length},
      {"an APEv2 tag with its header after it", cbr + ApeTag(2, true), length},
      {"an APEv1 tag after it", cbr + ApeTag(1, false), length},
      {"an ID3v1 tag after it", vbr + "TAG" + std::string(125, ' '), vbrLength},
      {"two ID3v2 tags before it", Id3v2() + Id3v2() + vbr, vbrLength},
      {"two ID3v2 tags before it, without its header", Id3v2() + Id3v2() + WithoutItsHeader(longVbr), longLength,
       kEncoderDelay},
      {"an ID3v2.4 tag with its footer before it", Id3v2(true) + cbr, length},
      {"a junk byte before it", "\x01" + vbr, vbrLength},
      {"a checksum in its information frame", checked, length},
      {"its information frame announcing half", Announcing(cbr, AnnouncedIn(cbr) / 2), length},
      {"its information frame announcing none", Announcing(vbr, 0), vbrLength},
      // The second one's information frame, and the silence at its start and its end, are heard.
      {"twice in a row", cbr + cbr, 2 * length + 2 * 1152, 1152 + 1105},
      // Long enough to be streamed when opened.
      {"Layer II", SilentFrames(2, 600), 600 * 1152},
      {"Layer I", SilentFrames(1, 1500), 1500 * 384},
      {"cut short", cbr.substr(0, cbr.size() / 2), std::nullopt},
      {"cut short, without its header", WithoutItsHeader(longVbr).substr(0, longVbr.size() / 2), std::nullopt},
      {"zeros in place of its second half", cbr.substr(0, cbr.size() / 2) + std::string(cbr.size() / 2, '\0'),
       std::nullopt},
      {"garbage in its middle, without its header",
       WithoutItsHeader(vbr).substr(0, vbr.size() / 2) + std::string(500, '\x5a') + vbr.substr(vbr.size() / 2 + 500),
       std::nullopt},
      {"announcing more frames than it holds", Announcing(cbr, 200000), std::nullopt},
      {"a header of free format, repeated", freeFormatJunk, std::nullopt},
      {"in free format", freeFormat, std::nullopt},
      // Bits flipped in a header, where the walk does not look, that the decoder stops at.
      {"a frame of another channel mode", WithHeaderBits(cbr, 5, 3, 0xC0), std::nullopt},
      {"zeros", std::string(100 * 1024, '\0'), std::nullopt},
  };
  for (const auto& [what, file, frames, slack] : cases) {
    for (const bool streamed : {false, true}) {
      SCOPED_TRACE(std::string(what) + (streamed ? ", opened" : ", decoded"));
      if (!frames) {
        EXPECT_THROW(streamed ? Waveform::Open(file) : Waveform::Decode(AsBytes(file)), FormatError);
        continue;
      }
      try {
        const Waveform wave = streamed ? Waveform::Open(file) : Waveform::Decode(AsBytes(file));
        EXPECT_NEAR(wave.FrameCount(), *frames, slack);
        EXPECT_FALSE(wave.Stream && wave.Stream->IsDamaged());
      } catch (const FormatError& error) {
        ADD_FAILURE() << error.what();
      }
    }
  }
}

}  // namespace
}  // namespace pulselane::mp3
