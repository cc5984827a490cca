/*
 * Plays generated clips and songs through the audio player on a stepped clock, and checks
 * position, finish callback, loudness and logged errors. Files are written to a temporary folder,
 * loaded by awaiting a task that the app is stepped for, and then played by letting time pass in
 * small steps. Songs in MP3 are decoded while they play, in real time, so reading their loudness
 * has to wait for the decoder. Every test runs once for each back end.
 */
#include <chrono>
#include <cmath>
#include <numbers>
#include <thread>

#include <gmock/gmock.h>

#include "base/files/Files.h"
#include "engine/audio/AudioClip.h"
#include "game/play/audio/AudioPlayer.h"
#include "tests/support/HeadlessApp.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/Pending.h"
#include "tests/support/Sounds.h"

namespace pulselane {
namespace {

/// Runs on both back ends; the parameter asks for the low-latency one.
class AudioPlayerTest : public testing::TestWithParam<bool> {
 protected:
  // The file is named after its length, so two calls with the same length write the same file.
  std::string WriteClip(double seconds) const {
    const auto file = folder_.Path() / (std::to_string(seconds) + ".wav");
    ReplaceFile(file, WavFile(*SteadyClip(seconds)->Wave()));
    return file.string();
  }

  /// A tone as long as a short song, as an MP3; `keep` of its bytes, as a download cut short leaves them.
  std::string WriteSong(double seconds, double keep = 1) const {
    const auto file = folder_.Path() / (std::to_string(seconds) + ".mp3");
    const std::string song =
        Mp3File(MakeWave(seconds, [](double time) { return 0.5 * std::sin(2 * std::numbers::pi * 440 * time); }));
    // Cuts at a byte and not at a moment of the song: a `keep` of 0.5 leaves the first half of the
    // file.
    ReplaceFile(file, song.substr(0, static_cast<std::size_t>(keep * static_cast<double>(song.size()))));
    return file.string();
  }

  template <class T>
  T Await(Task<T> task) {
    return Finished(app_, task).Result();
  }

  // Whatever does not end in ".wav" is loaded as MPEG, the empty path included. The callback
  // counts finishes, so a test can tell one finish from two.
  std::shared_ptr<AudioPlayer> Create(std::string path, bool loop = false) {
    const AudioType type = path.ends_with(".wav") ? AudioType::Wav : AudioType::Mpeg;
    return Await(AudioPlayer::Create(
        path, loop, type, [this] { ++finishes_; }, GetParam()));
  }

  // Steps of 10 ms; the division drops a remainder, so times should be multiples of 10.
  void Pass(int ms) { app_.Step(ms / 10, 0.01); }

  HeadlessApp app_{{.ReportedPlatform = Platform::Android}};
  TemporaryFolder folder_;
  int finishes_ = 0;
};

TEST_P(AudioPlayerTest, APauseHoldsThePositionAndPutsTheFinishOff) {
  const auto player = Create(WriteClip(1.2345));
  // The duration is cut down to whole milliseconds, not rounded up: 1.2345 s gives 1234.
  EXPECT_EQ(player->Duration(), 1234);
  player->Pause();
  player->Resume();
  Pass(100);
  EXPECT_EQ(HeardLevel(), 0) << "resuming does not start a clip";

  player->Play();
  Pass(500);
  player->Pause();
  Pass(2000);
  EXPECT_EQ(player->Time(), 500);
  player->Resume();
  // 500 ms before the pause and 700 after it make 1200, short of the end at 1234. The 2000 ms of
  // the pause count for nothing, and the next 100 pass the end.
  Pass(700);
  EXPECT_EQ(player->Time(), 1200);
  EXPECT_EQ(finishes_, 0);
  Pass(100);
  EXPECT_EQ(finishes_, 1);
}

TEST_P(AudioPlayerTest, ALoopPlaysOnButFinishesOnce) {
  const auto player = Create(WriteClip(0.5), true);
  player->Play();
  // Three whole rounds of 500 ms and half of a fourth, yet just one finish is reported.
  Pass(1750);
  EXPECT_GT(HeardLevel(), 0);
  EXPECT_EQ(finishes_, 1);
  player->Stop();
  Pass(750);
  EXPECT_EQ(HeardLevel(), 0);
}

TEST_P(AudioPlayerTest, NothingIsHeardOrFinishesAfterRelease) {
  const auto player = Create(WriteClip(1));
  player->Play();
  player->Play();
  // Still loading when the player is released: its clip must not be installed afterwards, hence
  // the duration of 0 below.
  const Task<> late = player->ResetClip(WriteClip(2), AudioType::Wav);
  player->Release();
  Await(late);
  player->Play();
  Pass(100);
  EXPECT_EQ(HeardLevel(), 0);
  EXPECT_EQ(player->Duration(), 0);
  // Longer than either clip, so a finish that was still due would have come by now.
  Pass(3000);
  EXPECT_EQ(finishes_, 0);
}

TEST_P(AudioPlayerTest, OnlyTheLatestLoadCountsAndOnlyIfItSucceeds) {
  const auto player = Create("");
  EXPECT_FALSE(player->HasClip());
  Await(player->ResetClip(WriteClip(1), AudioType::Wav));

  // Overtaken by the load that follows, so its two seconds must never become the duration. That
  // later load fails, which leaves the first clip of 1000 ms in place, although the path already
  // names the missing file.
  const Task<> overtaken = player->ResetClip(WriteClip(2), AudioType::Wav);
  Await(player->ResetClip("missing.wav", AudioType::Wav));
  Await(overtaken);
  EXPECT_EQ(player->ClipPath(), "missing.wav");
  EXPECT_EQ(player->Duration(), 1000);
  EXPECT_THAT(app_.Log.Errors(), testing::ElementsAre(testing::HasSubstr("missing.wav")));
}

/// The loudest of the samples about to be heard, once the player has decoded them: the stepped clock runs on far
/// faster than the clock of the decoder.
float Loudness(const AudioPlayer& player) {
  // Gives up after 2000 waits of a millisecond or more, so a decoder that never ends cannot hang
  // the test.
  for (int wait = 0; wait < 2000 && player.IsDecoding(); ++wait)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  std::array<float, 256> stereo{};
  Mixer::Get().Peek(stereo);
  // The projection compares absolute values, but max returns the sample with its sign, so the sign
  // is taken off once more.
  return std::abs(std::ranges::max(stereo, {}, [](float sample) { return std::abs(sample); }));
}

TEST_P(AudioPlayerTest, ALongSongIsReadyAtItsStartAndPlaysToItsEnd) {
  const std::string file = WriteSong(20);
  const auto player = Create(file);
  const auto whole = AudioClip::Decode(ReadFileBytes(file));
  EXPECT_EQ(player->Duration(), static_cast<int>(whole->Length() * 1000)) << "known from the start";

  player->Play();
  for (int second = 1; second < 20; ++second) {
    Pass(1000);
    // The tone peaks at 0.5, so a stretch that was not decoded in time would fall below 0.4.
    ASSERT_GT(Loudness(*player), 0.4) << second;
  }
  player->Pause();
  Pass(500);
  player->Resume();
  Pass(400);
  EXPECT_GT(Loudness(*player), 0.4);
  // 19000, 400 and 600 ms of play make the 20 s of the song; the 500 ms of the pause do not count.
  Pass(600);
  EXPECT_EQ(finishes_, 1);
}

TEST_P(AudioPlayerTest, ASongLeftBeforeItIsDecodedLeavesNothingRunning) {
  const auto player = Create(WriteSong(30));
  player->Play();
  Pass(3000);
  ASSERT_EQ(player->Time(), 3000);
  player->Release();
  EXPECT_EQ(Loudness(*player), 0);
  EXPECT_FALSE(player->IsDecoding());
}

TEST_P(AudioPlayerTest, ASongCutShortIsRefusedBeforeAnyOfItIsHeard) {
  const std::string file = WriteSong(20, 0.5);
  const auto player = Create(file);
  EXPECT_FALSE(player->HasClip());
  EXPECT_THAT(app_.Log.Errors(), testing::ElementsAre(testing::HasSubstr(file)));
}

TEST_P(AudioPlayerTest, ASongFromTheWebOverTheLimitOfAudioIsRefusedUnread) {
  LoopbackServer server;
  // One byte over the limit, the smallest size that has to be refused.
  const auto player = Create(server.Claim("/endless.mp3", kMaxReadSize + 1));
  EXPECT_FALSE(player->HasClip());
  EXPECT_THAT(app_.Log.Errors(), testing::ElementsAre(testing::HasSubstr("larger than")));
}

INSTANTIATE_TEST_SUITE_P(BackEnds, AudioPlayerTest, testing::Bool(),
                         [](const auto& test) { return test.param ? "LowLatency" : "Engine"; });

}  // namespace
}  // namespace pulselane
