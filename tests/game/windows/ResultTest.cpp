/*
 * Checks what a finished run shows, pays and stores, and where the buttons of its result lead.
 * Tests set the run's clock to a share of the song with Reach instead of playing it, then end the
 * run through EndRunAt or build the result's view model directly. Rewards are read back from the
 * stored profile, so display and storage are both covered. TearDown of the base class rejects
 * logged errors, so even the failing download here has to be handled without one.
 */
#include <filesystem>

#include "engine/audio/AudioSource.h"
#include "framework/Runtime/UI/views/UIManager.h"
#include "framework/core/AudioManager.h"
#include "game/windows/run/Window_Over.h"
#include "tests/game/windows/RunWindowsTest.h"
#include "tools/playtest/Bot.h"

namespace pulselane {
namespace {

using testing::ElementsAre;

class ResultTest : public RunWindowsTest {
 protected:
  static constexpr char kNextButton[] = "Window_Over/Bg/BottomNode/ContinueBtn";

  /// Sets the run's clock to this share of its song.
  static void Reach(float share) {
    CurrentRun().TotalSoundTime.SetValue(1024);  // a power of two gives the share back exactly
    CurrentRun().CurrentSoundTime.SetValue(share * 1024);
  }

  void EndRunAt(float share) {
    Reach(share);
    CurrentRun().GameEnd(true);
    AwaitWindow("Window_Over");
    Wait(0.5);
  }

  // The result stays open while a missing song downloads, so its closing is awaited before the new
  // run's hint.
  void LeaveForARun(std::string_view button) {
    game_->Tap(button);
    Await([&] { return !IsOpen("Window_Over"); }, "the result to close");
    AwaitHint();
  }

  std::string Shown(std::string_view path) const { return Text(fmt::format("Window_Over/Bg/TopNode/{}", path)); }
  float StarFill(int star) const { return Fill(fmt::format("Window_Over/Bg/TopNode/StarGrade/bright/Star_{}", star)); }

  /// Gives three stars to every other song.
  static void LeaveOnly(int songId) {
    for (const int id : SongData::SongIds()) {
      if (id != songId) UserManager::Ins()->SetStar(id, 3);
    }
  }

  /// Waits for the downloads that runs start by themselves, and takes the song off the device.
  void Uninstall(int songId) {
    // A download still under way could put the file back after its removal.
    AwaitIdle();
    RemovePath(SongData::Require(songId)->SongLocalPath());
  }
};

// The coins add up over two launches: 30 for the whole Easy song, 20 from the free gold button,
// and 15 for half the song in the second launch, which makes 65.
TEST_F(ResultTest, TheFirstLaunchLeadsThroughTheResultToTheMenuAndTheNextFindsEverythingKept) {
  StartToHint();
  EXPECT_TRUE(IsActive("Window_Game/Guide"));
  StartSong();
  ASSERT_TRUE(Bot(*game_).PlayToEnd());
  AwaitWindow("Window_Over");
  const std::string score = State("run/score").Write();
  EXPECT_THAT(Windows(), ElementsAre("Window_Over"));
  EXPECT_EQ(Shown("Name"), "Daybreak");
  EXPECT_EQ(Shown("StarGrade/ScoreText"), score);
  EXPECT_EQ(Shown("StarGrade/ProgressBar/ProgressText"), "100%");
  EXPECT_EQ(Shown("OverBg/MusicCurrencyIcon/MusicCurrency"), "30");
  // Stars fill one after another, half a second each, so after 45 frames the first is full, the
  // second partly filled and the third empty.
  Wait(0.75);
  EXPECT_THAT((std::array{StarFill(1), StarFill(2), StarFill(3)}),
              ElementsAre(1, testing::AllOf(testing::Gt(0), testing::Lt(1)), 0));

  game_->Tap("Window_Over/Bg/BottomNode/BackBtn");
  AwaitMenu();
  game_->Tap("Window_TopInfo/top/FreeGoldBtn");
  EXPECT_EQ(Text("Window_TopInfo/top/Star/TxtStar"), "3");
  EXPECT_EQ(Text("Window_TopInfo/top/Coin/TxtCoin"), "50");

  // Starts the program a second time, so what follows is read from what the first launch stored.
  StartToHint();
  EXPECT_FALSE(IsActive("Window_Game/Guide"));
  EXPECT_EQ(Coins(), 50);
  EXPECT_EQ(State("profile/StarCurrency").AsInt(), 3);
  EXPECT_EQ(State("profile/ScoreDic/1").Write(), score);

  EndRunAt(0.5f);
  EXPECT_EQ(Coins(), 65);
  EXPECT_EQ(State("profile/StarDic/1").AsInt(), 3) << "a worse result replaces no best";
  EXPECT_EQ(State("profile/ScoreDic/1").Write(), score);
}

// Song 2 is Hard and worth 45 coins. The share is limited to 0 to 1, then percentage and coins are
// cut to whole numbers: 0.7 gives 31.5 and so 31, and 0.999 gives 44. The first star comes at
// exactly 0.3, the third only with the whole song.
TEST_F(ResultTest, StarsAndCoinsFollowTheProgressAndARunPaysOnce) {
  const struct {
    float Share;
    const char* Percent;
    int Stars;
    int Coins;
  } cases[] = {{0.5f, "50%", 1, 22}, {-0.01f, "0%", 0, 0},   {0.295f, "29%", 0, 13}, {0.3f, "30%", 1, 13},
               {0.7f, "70%", 1, 31}, {0.999f, "99%", 2, 44}, {1.01f, "100%", 3, 45}};
  StartToHint();
  EnterSong(2);
  for (const auto& [share, percent, stars, coins] : cases) {
    SCOPED_TRACE(share);
    Reach(share);
    // Building the view model is what pays the run.
    const auto result = std::make_shared<Window_OverVM>(2);
    EXPECT_EQ(result->percent.Value(), percent);
    EXPECT_EQ(result->Stars(), stars);
    EXPECT_EQ(result->CurrencyNumber.Value(), coins);
    // The first case has paid its 22 coins. Later results of the same run show their own amounts
    // but add nothing.
    EXPECT_EQ(Coins(), cases[0].Coins);
  }
}

TEST_F(ResultTest, TheCoinsOfAWholeSongFollowItsDifficulty) {
  const struct {
    SoundDifficulty difficulty;
    float share;
    int coins;
  } cases[] = {{SoundDifficulty::Easy, 1, 30},
               {SoundDifficulty::Easy, 0.29f, 8},
               {SoundDifficulty::Hard, 1, 45},
               {SoundDifficulty::Extreme, 1, 60},
               {SoundDifficulty::Extreme, 0.29f, 17}};
  StartToHint();
  // Taken before the loop, since the path depends on the difficulty that each pass changes.
  const std::string chart = SongData::GetById(2)->MapLocalPath();
  for (const auto& [difficulty, share, coins] : cases) {
    std::vector<SongData> songs;
    // Replace swaps the whole catalogue, so the other songs have to be handed over again.
    for (const int id : SongData::SongIds()) songs.push_back(*SongData::GetById(id));
    songs[1].Difficulty = difficulty;  // song 2, which is on the device, with its chart under the difficulty's name
    // Copying a file onto itself is an error even with overwrite_existing, so the pass that keeps
    // the path skips it.
    if (songs[1].MapLocalPath() != chart) {
      std::filesystem::copy_file(chart, songs[1].MapLocalPath(), std::filesystem::copy_options::overwrite_existing);
    }
    SongData::Replace(songs);
    // The run is entered after the replacement, so that it is played at the new difficulty.
    EnterSong(2);
    Reach(share);
    EXPECT_EQ(std::make_shared<Window_OverVM>(2)->CurrencyNumber.Value(), coins) << share;
  }
}

TEST_F(ResultTest, EachStarSoundsAsItsFillEnds) {
  StartToHint();
  EnterSong(2);
  // Three quarters of the song earn two stars.
  Reach(0.75f);
  CurrentRun().GameEnd(true);
  AwaitWindow("Window_Over");
  const auto sound = AudioManager::Ins()->GetSceneObject()->Find("SingleAudio")->GetComponent<AudioSource>();
  std::vector<int> starts;
  std::vector<float> fills;
  double heard = -1;
  for (int frame = 1; frame <= 90; ++frame) {
    game_->Step();
    const bool playing = sound->IsPlaying() && sound->Clip()->Name() == "star";
    // A sound has started if none was heard in the last frame, or if its position has jumped back.
    // The second test catches a star that restarts the clip before it has run out.
    if (playing && (heard < 0 || sound->Time() < heard)) {
      starts.push_back(frame);
      // The number of starts so far is also the number of the star that has just sounded, as stars
      // count from 1.
      fills.push_back(StarFill(starts.size()));
    }
    heard = playing ? sound->Time() : -1;
  }
  ASSERT_EQ(starts.size(), 2u) << "two stars, and a sound for each";
  EXPECT_NEAR(starts[0], 30, 2);
  EXPECT_NEAR(starts[1], 60, 2);
  EXPECT_THAT(fills, ElementsAre(1, 1)) << "each sounds as its star is full";
  EXPECT_EQ(StarFill(3), 0);
}

TEST_F(ResultTest, TheFrameThatPaysAResultStoresItsStarsAndScoreToo) {
  StartToHint();
  EnterSong(2);
  Reach(1.01f);
  CurrentRun().GameEnd(true);
  // Stops at the first frame that shows coins, so the checks below see exactly what was stored
  // together with them.
  Await([&] { return Coins() > 0; }, "the coins");
  EXPECT_EQ(State("profile/StarCurrency").AsInt(), 3) << "a crash after this frame would keep the coins alone";
  EXPECT_EQ(State("profile/ScoreDic/2").AsInt(), State("run/score").AsInt());
}

TEST_F(ResultTest, OfSeveralTapsOnlyTheFirstLeadsAnywhere) {
  options_.Phone = true;
  StartToHint();
  EndRunAt(1);
  // With one song lacking stars, Continue can lead only there.
  LeaveOnly(2);
  Uninstall(2);  // The result stays up while the song downloads.
  const auto result = UIManager::Ins().Get<Window_Over>();
  auto& vm = result->Vm<Window_OverVM>();
  // The first call starts the download. The others arrive while it runs and must neither start a
  // second run nor report a click.
  vm.Continue();
  vm.Continue();
  vm.OnAgain();
  vm.OnBack();
  Await([&] { return !IsOpen("Window_Over"); }, "the download");
  AwaitHint();

  EXPECT_EQ(State("run/song").AsInt(), 2);
  EXPECT_THAT(Windows(), ElementsAre("Window_Game"));
  EXPECT_THAT(Reported("click_Settlement_next"), ElementsAre("scene_id=over_1 song_id=Nightdrive_Hard"));
  // Counted and not matched as a whole, because earlier starts may be reported under the same
  // event.
  EXPECT_EQ(std::ranges::count(Reported("gt_btn_play"), "position=result_song"), 1);
  EXPECT_THAT(Events("click_Settlement_home"), testing::IsEmpty());
}

TEST_F(ResultTest, ReplayTheOfferedSongAndNextWithEveryStarWonEachStartARun) {
  StartToHint();
  EndRunAt(0.1f);
  LeaveForARun("Window_Over/Bg/BottomNode/AgainBtn");
  EXPECT_EQ(State("run/song").AsInt(), 1);

  // Read before leaving, because the tap replaces the current run and its offer with it.
  const int offered = CurrentRun().NextSongId();
  EndRunAt(0.1f);
  LeaveForARun("Window_Over/Bg/BottomNode/Item_Sound/StartBtn");
  EXPECT_EQ(State("run/song").AsInt(), offered);

  // With nothing left to win, the next button must still find a song to play.
  LeaveOnly(0);
  EndRunAt(1);
  LeaveForARun(kNextButton);
  EXPECT_EQ(RunState(), "Prepare");
}

TEST_F(ResultTest, AnOfferOfTheSameSongShowsTheStarsJustWon) {
  StartToHint();
  EndRunAt(0.1f);  // A song that has been played and lacks stars is the next run's offer.
  LeaveForARun("Window_Over/Bg/BottomNode/AgainBtn");
  ASSERT_EQ(CurrentRun().NextSongId(), 1);
  // The offer is the song just finished, so its third star shows only if the new stars are stored
  // before the offer is drawn.
  EndRunAt(1);
  EXPECT_TRUE(IsActive("Window_Over/Bg/BottomNode/Item_Sound/MusicInfo/HeadIcon/StarBg/Star3"));
}

TEST_F(ResultTest, AFailedDownloadOfTheNextSongLeadsToTheMenu) {
  StartToHint();
  EndRunAt(1);
  Uninstall(2);
  SongData unreachable = *SongData::Require(2);
  unreachable.SongPath = "Catalogue/missing.mp3";
  unreachable.SongName = "Unreachable";  // a shipped song would play where it ships
  // The catalogue now holds this song alone, so there is no other to fall back on.
  SongData::Replace({unreachable});
  game_->Tap(kNextButton);
  AwaitMenu();
  AwaitWindow("Toast");
  // The waiting window must go even though the download it stood for has failed.
  EXPECT_FALSE(IsOpen("Window_Await"));
  EXPECT_EQ(Windows().front(), "Window_Main") << "the menu must not hide the toast";
}

TEST_F(ResultTest, ACatalogueThatWasEmptiedDuringTheRunCostsNoRewardAndLeadsToTheMenu) {
  StartToHint();
  // From here neither name nor reward can be looked up in the catalogue, so the result has to do
  // with what the run already holds.
  SongData::Replace({});
  EndRunAt(1);
  EXPECT_EQ(Shown("Name"), "Daybreak");
  EXPECT_EQ(Coins(), 30);
  EXPECT_FALSE(IsActive("Window_Over/Bg/BottomNode/Item_Sound"));
  game_->Tap(kNextButton);
  AwaitMenu();
}

}  // namespace
}  // namespace pulselane
