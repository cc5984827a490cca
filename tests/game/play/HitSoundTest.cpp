#include <cmath>
#include <vector>

#include <fmt/format.h>

#include "base/files/Files.h"
#include "game/data/UserManager.h"
#include "game/data/songs/SongData.h"
#include "game/data/tables/Tables.h"
#include "game/play/player/PlayerModel.h"
#include "game/play/run/GameCtrl.h"
#include "tests/game/GameTest.h"
#include "tests/support/Sounds.h"
#include "tools/playtest/Bot.h"

namespace pulselane {
namespace {

constexpr int kRate = Mixer::kSampleRate;
constexpr int kFrameSamples = kRate / 60;
constexpr int kSongSeconds = 9;
/// The song is silent but for one sample at this time, which shows where the song is in the mix.
constexpr int kMarkMs = 1000;
/// Short notes on every corner lane, one of them a colour change, and a hold that never sounds.
constexpr struct {
  int time, endTime, lane, change;
} kChart[] = {{2000, 0, 1, 0}, {2600, 0, 5, 0}, {3200, 0, 2, 1}, {3800, 0, 4, 0}, {4400, 5400, 1, 0},
              {6000, 0, 5, 0}, {6600, 0, 2, 0}, {7150, 0, 4, 0}, {7700, 0, 1, 0}};

class HitSound : public GameTest, public testing::WithParamInterface<int> {
 protected:
  /// Swaps the first song for the marked silence and the chart above, and waits at its start hint.
  void EnterMarkedSong() {
    StartToHint();
    Json chart = Json::Array();
    for (const auto& note : kChart) {
      chart.Append(Json::Parse(fmt::format(R"({{"Time": {}, "Endtime": {}, "TrackId": {}, "Change": {}}})", note.time,
                                           note.endTime, note.lane, note.change)));
    }
    const auto song = SongData::Require(1);
    WriteChart(song->MapFileName(), chart.Write());
    Waveform silence{kRate, 1, std::vector<std::int16_t>(kRate * kSongSeconds)};
    silence.Samples[kRate * kMarkMs / 1000] = 16384;
    ReplaceFile(song->SongLocalPath(), WavFile(silence));
    EnterSong(1);
  }
};

/// Where each hit sound begins in `mix`: the first sound after 10 ms of silence, past the mark.
std::vector<std::size_t> Onsets(const std::vector<float>& mix, std::size_t from) {
  std::vector<std::size_t> onsets;
  std::size_t quiet = 0;
  for (std::size_t i = from; i < mix.size(); ++i) {
    if (mix[i] != 0 && quiet >= kRate / 100) onsets.push_back(i);
    quiet = mix[i] == 0 ? quiet + 1 : 0;
  }
  return onsets;
}

// The bot meets each note as its window opens. With the song delay at -150 the song is past the note by then, and
// its sound starts at once.
TEST_P(HitSound, BeginsOnTheNotesSampleOfTheSongWhenItIsHitBeforeIt) {
  EnterMarkedSong();
  UserManager::Ins()->SongAdjustTime.SetValue(GetParam());
  StartSong();
  const auto run = GameContext::Require()->Get<GameCtrl>();
  Bot bot(*game_);
  const float early = OtherConfig::Float(OtherConfig::kEarlyWindow);

  std::vector<float> mix;  // the left channel, from the first frame after the start on
  std::vector<std::size_t> hitFrames;
  std::vector<bool> hitBeforeItsTime;
  std::size_t note = 0;
  std::vector<float> frame(2 * kFrameSamples);
  for (int frames = 0; !run->HasEnded() && frames < 60 * 2 * kSongSeconds; ++frames) {
    const int combo = run->ContinuousHitCount.Value();
    bot.Steer();
    game_->Step();
    Mixer::Get().Peek(frame);
    for (int i = 0; i < kFrameSamples; ++i) mix.push_back(frame[2 * i]);
    while (note < std::size(kChart) && (kChart[note].endTime || run->CurrentSoundTime.Value() >= kChart[note].time)) {
      ++note;  // holds, and short notes that have arrived
    }
    if (run->ContinuousHitCount.Value() > combo && note < std::size(kChart) &&
        run->CurrentSoundTime.Value() >= static_cast<float>(kChart[note].time) - early) {
      hitFrames.push_back(mix.size() - kFrameSamples);
      hitBeforeItsTime.push_back(run->AudioTime() < kChart[note].time);
      ++note;
    }
  }
  ASSERT_TRUE(run->HasEnded());
  ASSERT_EQ(run->Player()->CurrentHp.Value(), run->Player()->MaxHp.Value()) << "no miss";

  const auto mark = std::ranges::find_if(mix, [](float sample) { return std::abs(sample) > 0.25f; }) - mix.begin();
  ASSERT_NEAR(mix.at(mark), 0.5, 1e-3) << "the song's mark comes first in the mix";
  const std::vector<std::size_t> onsets = Onsets(mix, mark + 1);
  std::vector<int> shortNotes;
  for (const auto& note : kChart) {
    if (!note.endTime) shortNotes.push_back(note.time);
  }
  ASSERT_EQ(onsets.size(), shortNotes.size());
  ASSERT_EQ(hitFrames.size(), shortNotes.size());
  for (std::size_t i = 0; i < onsets.size(); ++i) {
    const double onsetMs = 1.0 * (static_cast<double>(onsets[i]) - mark) * 1000 / kRate + kMarkMs;
    const double expectedMs =
        hitBeforeItsTime[i] ? shortNotes[i] : 1.0 * (static_cast<double>(hitFrames[i]) - mark) * 1000 / kRate + kMarkMs;
    EXPECT_NEAR(onsetMs, expectedMs, 1) << "the note at " << shortNotes[i] << (hitBeforeItsTime[i] ? "" : ", late");
    EXPECT_EQ(hitBeforeItsTime[i], GetParam() > -90) << shortNotes[i];
  }
}

INSTANTIATE_TEST_SUITE_P(SongDelays, HitSound, testing::Values(-50, 0, 40, -150), [](const auto& delay) {
  return fmt::format("{}{}", delay.param < 0 ? "Minus" : "", std::abs(delay.param));
});

}  // namespace
}  // namespace pulselane
