#include <chrono>
#include <cmath>
#include <numbers>
#include <thread>

#include <gmock/gmock.h>

#include "base/Error.h"
#include "engine/audio/Waveform.h"
#include "tests/support/HeadlessApp.h"
#include "tests/support/Sounds.h"

namespace pulselane {
namespace {

constexpr int kRate = 44100;
constexpr std::int64_t kBlock = WaveStream::kBlockFrames;

/// Stereo, with a different tune on each side, so that a sample out of place shows.
Waveform Tune(double seconds) {
  Waveform wave{kRate, 2};
  for (int frame = 0; frame < std::lround(seconds * kRate); ++frame) {
    const double time = static_cast<double>(frame) / kRate;
    const double pitch = 220 * (1 + std::fmod(time, 3.0));
    for (const double hertz : {pitch, 1.5 * pitch}) {
      wave.Samples.push_back(static_cast<std::int16_t>(9000 * std::sin(2 * std::numbers::pi * hertz * time)));
    }
  }
  return wave;
}

/// The tune, but nearly silent for its first second: the first frames of a VBR file then have a bit rate far lower
/// than the rest, which misstates the file's length to a guess from them.
Waveform QuietThenTune(double seconds) {
  Waveform wave = Tune(seconds);
  for (std::size_t sample = 0; sample < std::min<std::size_t>(wave.Samples.size(), 2 * kRate); ++sample)
    wave.Samples[sample] = static_cast<std::int16_t>(wave.Samples[sample] / 1000);
  return wave;
}

/// The MP3 without its first frame, which an encoder fills with its length: as one writes it when told not to. For
/// MPEG-1 Layer III at 44.1 kHz, which the project's encoder writes.
std::string WithoutItsHeader(const std::string& mp3) {
  constexpr int kBitRates[] = {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320};
  const auto third = static_cast<std::uint8_t>(mp3.at(2));
  const std::size_t length = 144 * kBitRates[third >> 4] * 1000 / kRate + ((third >> 1) & 1);
  EXPECT_THAT(mp3.substr(0, length), testing::AnyOf(testing::HasSubstr("Xing"), testing::HasSubstr("Info")));
  return mp3.substr(length);
}

class Streaming : public testing::Test {
 protected:
  /// Plays the stream at `seconds` for a frame, and lets the decoder catch up; false when it has not in 20 s.
  [[nodiscard]] bool FollowTo(double seconds) {
    stream_->Follow(seconds);
    const auto giveUpAt = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (stream_->IsDecoding() && std::chrono::steady_clock::now() < giveUpAt) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return !stream_->IsDecoding();
  }

  /// Whether the blocks around `seconds` hold what a whole decode does.
  void ExpectAsDecodedAround(double seconds) {
    const auto first = static_cast<std::int64_t>(seconds * kRate) / kBlock * kBlock;
    const std::int64_t end = std::min(first + 2 * kBlock, whole_.FrameCount());
    const auto reading = streamed_.Read();
    for (std::int64_t frame = first; frame < end; ++frame) {
      for (int channel = 0; channel < 2; ++channel) {
        ASSERT_EQ(streamed_.Sample(frame, channel), whole_.Sample(frame, channel)) << frame << " at " << seconds;
      }
    }
  }

  int DecodedBlocks() const {
    int count = 0;
    for (std::int64_t frame = 0; frame < stream_->FrameCount(); frame += kBlock) count += stream_->IsDecoded(frame);
    return count;
  }

  HeadlessApp app_;
  const std::string file_ = Mp3File(Tune(20));
  const Waveform whole_ = Waveform::Decode(AsBytes(file_));
  const Waveform streamed_ = Waveform::Open(file_);
  const std::shared_ptr<WaveStream> stream_ = streamed_.Stream;
};

TEST_F(Streaming, PlaysSampleForSampleWhatAWholeDecodeGivesWithAFewSecondsInMemory) {
  ASSERT_TRUE(stream_);
  EXPECT_EQ(streamed_.FrameCount(), whole_.FrameCount()) << "the length is known before the decoding";
  EXPECT_EQ(DecodedBlocks(), WaveStream::kStartBlocks);
  ExpectAsDecodedAround(0);

  const int mostBlocks = WaveStream::kStartBlocks + WaveStream::kBlocksBehind + 1 + WaveStream::kBlocksAhead;
  for (double seconds = 0; seconds < whole_.Seconds(); seconds += 0.5) {
    ASSERT_TRUE(FollowTo(seconds)) << seconds;
    ExpectAsDecodedAround(seconds);
    EXPECT_LE(DecodedBlocks(), mostBlocks) << seconds;
  }
  EXPECT_FALSE(stream_->IsDamaged());
}

TEST_F(Streaming, GoesBackAndAheadBySeekingToTheSameSamples) {
  ASSERT_TRUE(FollowTo(15));
  // Back to where only the start is kept, as a loop or a replay goes, then to where nothing is, and far ahead.
  for (const double seconds : {0.2, 12.0, 3.0, 19.9, 4.0, 16.0}) {
    ExpectAsDecodedAround(std::min(seconds, 0.2));
    ASSERT_TRUE(FollowTo(seconds)) << seconds;
    ExpectAsDecodedAround(seconds);
    ExpectAsDecodedAround(std::min(seconds + 2, 19.9));
  }
}

TEST_F(Streaming, StopsDecodingOnceClosed) {
  stream_->Close();
  stream_->Follow(10);
  EXPECT_FALSE(stream_->IsDecoding());
  EXPECT_FALSE(stream_->IsDecoded(10 * kRate));
  EXPECT_EQ(streamed_.Sample(10 * kRate, 0), 0);
}

TEST(WaveStream, LeavesShortSoundsAndOthersThanMp3ToAWholeDecode) {
  const HeadlessApp app;
  EXPECT_FALSE(Waveform::Open(Mp3File(Tune(2))).Stream);
  const Waveform wave = Tune(20);
  const Waveform opened = Waveform::Open(WavFile(wave));
  EXPECT_FALSE(opened.Stream);
  EXPECT_EQ(opened.Samples, wave.Samples);
}

TEST(WaveStream, AnMp3WithoutItsHeaderIsAsLongAsItsFrames) {
  const HeadlessApp app;
  // Long enough to be streamed, and short enough to be decoded whole.
  for (const double seconds : {20.0, 3.0}) {
    for (const bool variable : {false, true}) {
      const std::string file = Mp3File(QuietThenTune(seconds), variable);
      const Waveform whole = Waveform::Decode(AsBytes(file));
      const Waveform opened = Waveform::Open(WithoutItsHeader(file));
      EXPECT_EQ(static_cast<bool>(opened.Stream), seconds > 12) << seconds;
      // The encoder's silence at the start and its padding at the end are kept, which a header would have cut off.
      EXPECT_NEAR(opened.FrameCount(), whole.FrameCount(), 2 * 1152) << seconds << (variable ? " VBR" : " CBR");
      EXPECT_EQ(Waveform::Decode(AsBytes(WithoutItsHeader(file))).FrameCount(), opened.FrameCount());
      // As whole as the whole decode: 60 ms before its end it is as loud.
      const std::int64_t nearEnd = whole.FrameCount() - kRate * 6 / 100;
      if (opened.Stream) {
        opened.Stream->Follow(static_cast<double>(nearEnd) / kRate);
        for (int wait = 0; wait < 20000 && opened.Stream->IsDecoding(); ++wait) {
          std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
      }
      const auto reading = opened.Read();
      int loud = 0;
      for (std::int64_t frame = nearEnd; frame < nearEnd + 441; ++frame)
        loud += std::abs(opened.Sample(frame, 0)) > 3000;
      EXPECT_GT(loud, 100) << seconds << (variable ? " VBR" : " CBR");
    }
  }
}

TEST(WaveStream, RefusesAnMp3ThatBreaksOffOrHasGarbageInIt) {
  const HeadlessApp app;
  const std::string file = Mp3File(Tune(20));
  const auto half = file.size() / 2;
  const std::pair<std::string, std::string> damaged[] = {
      {"cut short", file.substr(0, half)},
      {"zeros", file.substr(0, half) + std::string(file.size() - half, '\0')},
      {"garbage", file.substr(0, half) + std::string(3000, '\x5a') + file.substr(half + 3000)},
  };
  for (const auto& [what, bytes] : damaged) EXPECT_THROW(Waveform::Open(bytes), FormatError) << what;
  const std::string headerless = WithoutItsHeader(file);
  EXPECT_THROW(Waveform::Open(headerless.substr(0, headerless.size() / 2)), FormatError) << "without its header";

  const std::string tagged = file + "TAG" + std::string(125, ' ');
  EXPECT_TRUE(Waveform::Open(tagged).Stream) << "a tag after the last frame";
}

}  // namespace
}  // namespace pulselane
