/*
 * Plays whole songs and compares the end of each run with a result worked out separately. For the
 * catalogue, a bot plays faultlessly while the expected hits, score and themes are computed from
 * the chart alone, in whole frames counted from the sound time at which the bot's opening stretch
 * ended. The practice song is left without any input, to show that missing its notes does not stop
 * it early.
 */
#include <cmath>
#include <set>

#include "base/files/Files.h"
#include "game/data/songs/SongManager.h"
#include "game/data/tables/Tables.h"
#include "game/play/player/PlayerModel.h"
#include "game/play/run/GameCtrl.h"
#include "game/startup/Domains.h"
#include "tests/game/GameTest.h"
#include "tools/playtest/Bot.h"

namespace pulselane {
namespace {

/// Divides neither a hold's tick nor a second of drop time, so that no rule hangs on a rounding error.
constexpr int kFrameMs = 16;

// Rounds up to the first frame at or after the time: 100 ms take 7 frames (112 ms) and 1000 ms
// take 63 (1008 ms).
int FramesFor(int ms) { return static_cast<int>(std::ceil(1.0 * ms / kFrameMs)); }

struct Outcome {
  int Hits = 0;
  int Score = 0;
  int Themes = 0;
};

/// What the rules give for a faultless play, worked out from the chart file alone. Frame 0 is at `startTime`.
Outcome FaultlessPlay(const SongData& song, int startTime) {
  const int early = OtherConfig::Int(OtherConfig::kEarlyWindow);
  const Json chart = Json::Parse(ReadFile(song.MapLocalPath()));
  Outcome outcome;
  // Sorted, because holds overlap later notes and the score depends on the order; a multiset,
  // because hits in the same frame each count.
  std::multiset<int> hitFrames;
  for (const Json& note : chart.AsArray()) {
    const int first = FramesFor(note.At("Time").AsInt() - early - startTime);
    const int endTime = note.At("Endtime").AsInt();
    // A note without an end time hits once. A hold hits every 7 frames before its end: from frame
    // 10 to an end at 25, at 10, 17 and 24.
    for (int frame = first; frame < (endTime ? FramesFor(endTime - startTime) : first + 1); frame += FramesFor(100)) {
      hitFrames.insert(frame);
      outcome.Themes += note.At("Change").AsInt();
    }
  }

  int energy = 0;
  int dropEnds = 0;
  for (const int frame : hitFrames) {
    // The hit that fills the energy still scores singly, as the drop time is set after it; 630
    // frames later hits are single again.
    const bool inDrop = frame < dropEnds;
    outcome.Score += (10 + 5 * ++outcome.Hits) * (inDrop ? 2 : 1);
    // The first hit gives no energy. On Easy the 25 hits from the 2nd to the 26th fill it to 100,
    // otherwise the 50 from the 2nd to the 51st.
    if (!inDrop && outcome.Hits > 1) energy += song.Difficulty == SoundDifficulty::Easy ? 4 : 2;
    if (energy < 100) continue;
    energy = 0;
    dropEnds = frame + 10 * FramesFor(1000);
  }
  return outcome;
}

class WholeSong : public GameTest, public testing::WithParamInterface<int> {};

TEST_P(WholeSong, TheBotClearsItWithTheScoreThatTheRulesGive) {
  const int songId = GetParam();
  StartToHint();
  Await([&] { return SongData::GetById(songId) != nullptr; }, "the song list");
  SongManager::DownloadSong(songId);
  Await([&] { return SongManager::CheckSongDownloadState(songId) == DownloadState::Downloaded; }, "the download");
  EnterSong(songId);
  StartSong();

  const auto run = GameContext::Require()->Get<GameCtrl>();
  Bot bot(*game_);
  bot.Play(5, kFrameMs);
  // Taken after the opening frames, since the song clock takes its first three steps from the
  // audio and only then moves by frame time.
  const Outcome expected = FaultlessPlay(*SongData::Require(songId), static_cast<int>(run->CurrentSoundTime.Value()));
  ASSERT_TRUE(bot.PlayToEnd(kFrameMs)) << "stopped at " << run->CurrentSoundTime.Value();

  EXPECT_EQ(run->Player()->CurrentHp.Value(), run->Player()->MaxHp.Value());
  EXPECT_EQ(run->ContinuousHitCount.Value(), expected.Hits);
  EXPECT_EQ(run->Score.Value(), expected.Score);
  EXPECT_EQ(run->CurrentColorThemeIndex.Value(), expected.Themes);
  AwaitWindow("Window_Over");
  EXPECT_THAT(log_.Errors(), testing::IsEmpty());
}

// The end of the range is exclusive, so the songs are 1 to 8.
INSTANTIATE_TEST_SUITE_P(Catalogue, WholeSong, testing::Range(1, 9), testing::PrintToStringParamName());

using PracticeSong = GameTest;

TEST_F(PracticeSong, MissingEveryNoteStillPlaysItToItsEnd) {
  StartToMenu();
  DomainManager::Ins().BeginNavTo(DomainEnum::Sensitivity);
  const auto run = GameContext::Require()->Get<GameCtrl>();
  Await([&] { return run->IsPaused(); }, "the run to stop", 300);
  // A paused run also counts as stopped, so this tells the end from a pause.
  EXPECT_TRUE(run->HasEnded());
  EXPECT_EQ(run->Score.Value(), 0);
  EXPECT_GE(run->Player()->CurrentHp.Value(), 4);
}

}  // namespace
}  // namespace pulselane
