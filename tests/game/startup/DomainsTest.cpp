/*
 * Navigates between the menu, runs and the empty domain while files are broken or the navigation
 * is cut short, and checks that the game always ends in a usable place. StartToEmpty gives the
 * object count that ExpectNothingLeft later compares with, so it has to come before the run under
 * test. Failures are observed through the toast, the log and the windows. Loops over frame counts
 * interrupt the building of a run at many stages.
 */
#include <fmt/format.h>
#include <sys/stat.h>

#include "base/files/Files.h"
#include "game/data/FileSizeLimits.h"
#include "game/data/UserManager.h"
#include "game/data/tables/Tables.h"
#include "game/play/run/GameCtrl.h"
#include "game/startup/RunDomains.h"
#include "tests/game/GameTest.h"

namespace pulselane {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

void NavigateTo(DomainEnum domain) { DomainManager::Ins().BeginNavTo(domain); }

class DomainsTest : public GameTest {
 protected:
  /// The object count with no window and no run, once a run and the menu have made the game's singletons.
  int StartToEmpty() {
    StartToMenu();
    NavigateTo(DomainEnum::Empty);
    AwaitIdle();
    return State("objects").AsInt();
  }

  // Runs on after the game is idle, so that a run which was left but would still begin late is
  // caught. The count must match exactly, and the context of the run must be gone.
  void ExpectNothingLeft(int objects) {
    AwaitIdle();
    game_->Step(40);  // beyond the practice run's lead
    EXPECT_THAT(Windows(), IsEmpty());
    EXPECT_EQ(State("objects").AsInt(), objects);
    EXPECT_EQ(GameContext::Current(), nullptr);
  }
};

TEST_F(DomainsTest, ARunThatCannotBeBuiltLeadsToTheMenuAndAwardsNothing) {
  // Each case breaks one input of song 1: a chart cut off in its first line, a lane that is
  // refused, a sound file that holds HTML, and a player id for which the run finds no data.
  const struct {
    const char* Reason;
    std::function<void()> Break;
  } cases[] = {
      {"line 1", [&] { WriteChart("DaybreakEasyMap.json", "[{\"Time\": 1"); }},
      {"lane", [&] { WriteChart("DaybreakEasyMap.json", R"([{"Time": 1000, "TrackId": 7}])"); }},
      {"Daybreak.mp3", [&] { ReplaceFile(DataFile("songs/Daybreak.mp3"), "<html>no music</html>"); }},
      {"PlayerData", [&] { UserManager::Ins()->PlayerId.SetValue(77); }},
  };
  for (const auto& [reason, breakSong] : cases) {
    SCOPED_TRACE(reason);
    // Each case begins with a new data folder, so the damage done by the one before it cannot
    // cause the error that is looked for here.
    Quit();
    RemovePath(options_.DataFolder);
    const int objects = StartToEmpty();
    breakSong();
    // The next start is expected to clear FirstLogin and to change nothing else, so the copy gets
    // that one change before the profiles are compared.
    Json profile = State("profile");
    profile.Set("FirstLogin", false);

    Start();
    AwaitWindow("Toast");
    AwaitMenu();
    EXPECT_EQ(State("domain").AsString(), "MainScene");
    EXPECT_EQ(Windows().front(), "Window_Main");
    EXPECT_EQ(ToastText(), LanguageData::GetStr("run_failed"));
    ASSERT_GT(State("errors").AsInt(), 0);
    EXPECT_THAT(log_.Errors().back(), HasSubstr(reason));

    AwaitMenu();
    // 40 frames of 100 ms are 4 s, enough for the toast to go and for a late award to show in the
    // profile.
    game_->Step(40, 100);
    EXPECT_THAT(Windows(), ElementsAre("Window_Main", "Window_TopInfo"));
    EXPECT_EQ(State("profile").Write(), profile.Write());
    NavigateTo(DomainEnum::Empty);
    AwaitIdle();
    // An upper bound only: no run was completed since this start, so objects that a first run
    // creates may not exist yet.
    EXPECT_LE(State("objects").AsInt(), objects);
  }
}

// A FIFO would hold the reader until a writer came, and a device would be read until the memory ran out.
TEST_F(DomainsTest, AFileThatIsNoRegularFileOrTooLargeIsRefusedAndLeadsToTheMenu) {
  const struct {
    const char* File;
    std::function<void(const std::filesystem::path&)> Replace;
    const char* Reason;
  } cases[] = {
      {"DaybreakEasyMap.json", [](const auto& file) { ::mkfifo(file.c_str(), 0600); }, "not a regular file"},
      {"DaybreakEasyMap.json", [](const auto& file) { std::filesystem::create_symlink("/dev/zero", file); },
       "not a regular file"},
      {"DaybreakEasyMap.json", [](const auto& file) { std::filesystem::resize_file(file, kMaxChartSize + 1); },
       "more than"},
      {"Daybreak.mp3", [](const auto& file) { ::mkfifo(file.c_str(), 0600); }, "could not be loaded"},
      {"Daybreak.mp3", [](const auto& file) { std::filesystem::create_symlink("/dev/zero", file); },
       "could not be loaded"},
  };
  StartToMenu();
  for (const auto& [file, replace, reason] : cases) {
    SCOPED_TRACE(fmt::format("{}: {}", file, reason));
    const auto path = DataFile("songs") / file;
    // Kept in memory because the next cases need the file whole again.
    const std::string content = ReadFile(path);
    // mkfifo and create_symlink fail if the path exists, while resize_file needs the file to be
    // there. The string_view makes this a comparison of text and not of pointers.
    if (std::string_view(reason) != "more than") RemovePath(path);
    replace(path);
    GameDomain::Play(1);
    AwaitWindow("Toast", 20);
    AwaitMenu();
    EXPECT_EQ(ToastText(), LanguageData::GetStr("run_failed"));
    EXPECT_THAT(log_.Errors().back(), HasSubstr(reason));
    // Takes the FIFO or the link away first, so that the content is restored as a regular file and
    // is not written into whatever stands at the path.
    RemovePath(path);
    ReplaceFile(path, content);
    game_->Step(40, 100);  // beyond the toast
  }
}

TEST_F(DomainsTest, AfterASongFromTheMenuHasFailedTheMenuStillWorks) {
  // Rows count from 0, so row 1 is the second song, whose chart is broken, and row 2 starts song
  // 3.
  const auto pressPlay = [&](int row) {
    game_->Tap(fmt::format("Window_Main/bottom/MusicContent/MusicNode/Viewport/Content/#{}/StartBtn", row));
  };
  StartToMenu();
  WriteChart("NightdriveHardMap.json", "no chart");
  pressPlay(1);
  AwaitWindow("Toast");
  AwaitMenu();
  // An overlay left open would cover the list and catch the next press.
  EXPECT_FALSE(IsOpen("Window_Await"));

  pressPlay(2);
  AwaitHint();
  EXPECT_EQ(State("run/song").AsInt(), 3);
}

TEST_F(DomainsTest, AFailedPracticeRunLeadsToTheMenuToo) {
  StartToMenu();
  // The practice run plays song 1, so its sound is the one to spoil. Song 2 keeps its files and
  // can still be entered below.
  ReplaceFile(DataFile("songs/Daybreak.mp3"), "no sound");
  NavigateTo(DomainEnum::Sensitivity);
  AwaitWindow("Toast");
  AwaitMenu();
  EXPECT_FALSE(IsOpen("Window_Sensitivity"));

  EnterSong(2);
  EXPECT_EQ(State("run/song").AsInt(), 2);
}

TEST_F(DomainsTest, ARunThatIsLeftAtAnyStageLeavesNothingBehind) {
  const int objects = StartToEmpty();
  const std::function<void()> entries[] = {[] { GameDomain::Play(1); }, [] { NavigateTo(DomainEnum::Sensitivity); }};
  for (const auto& enter : entries) {
    bool wasBuilt = false;
    // Tries 0, 1, 2 and so on up to 12 frames, then 14, 16 and in growing strides, so the early
    // stages are covered one by one. The loop ends with the first count that lets the run be
    // completed.
    for (int frames = 0; !wasBuilt; frames += 1 + frames / 12) {
      SCOPED_TRACE(frames);
      enter();
      // Taken before the first frame, while the run is still being built. A weak pointer does not
      // keep the run alive, so it expires only if leaving has dropped every owner, including
      // callbacks that were waiting for a file.
      const std::weak_ptr run = GameContext::Current()->Get<GameCtrl>();
      game_->Step(frames);
      // Has to be read before the navigation below, which removes the run.
      wasBuilt = !State("run").IsNull();
      NavigateTo(DomainEnum::Empty);
      ExpectNothingLeft(objects);
      EXPECT_TRUE(run.expired());
      ASSERT_THAT(log_.Errors(), IsEmpty());
    }
  }
}

TEST_F(DomainsTest, ARunThatIsReplacedWhileItIsBuiltLeavesTheNewOneWhole) {
  const int objects = StartToEmpty();
  // Song 3 is replaced after this many frames of building, with 0 meaning before it has had a
  // single one. What was begun for it must not reach song 1.
  for (const int frames : {0, 2, 4, 6, 9}) {
    SCOPED_TRACE(frames);
    GameDomain::Play(3);
    game_->Step(frames);
    EnterSong(1);
    EXPECT_THAT(Windows(), ElementsAre("Window_Game"));
    StartSong();
    EXPECT_EQ(State("run/song").AsInt(), 1);
    EXPECT_EQ(State("run/state").AsString(), "NormalTime");
    NavigateTo(DomainEnum::Empty);
    ExpectNothingLeft(objects);
  }
  EXPECT_THAT(log_.Errors(), IsEmpty());
}

TEST_F(DomainsTest, ThePracticeRunPlaysTheFirstSongHalfASecondAfterItIsBuilt) {
  StartToHint();
  // Makes 2 the last song, so that the 1 expected below can only come from the practice run.
  EnterSong(2);
  NavigateTo(DomainEnum::MainScene);
  AwaitMenu();
  NavigateTo(DomainEnum::Sensitivity);
  Await([&] { return !State("run").IsNull(); }, "the practice run");
  EXPECT_THAT(Windows(), ElementsAre("Window_Sensitivity"));
  EXPECT_EQ(State("run/song").AsInt(), 1);
  EXPECT_EQ(UserManager::Ins()->LastSongId.Value(), 1) << "the next start plays the practice song first";

  // 28 frames of 1/60 s are 0.47 s and 32 are 0.53 s, so the song must begin between the two.
  game_->Step(28);
  EXPECT_EQ(State("run/state").AsString(), "Prepare");
  game_->Step(4);
  EXPECT_EQ(State("run/state").AsString(), "NormalTime");
  EXPECT_TRUE(DomainManager::Ins().CurrentDomain()->IsLoad());

  NavigateTo(DomainEnum::MainScene);
  // No frame has run since the navigation began: the context goes at once and not when the menu
  // has loaded.
  EXPECT_EQ(GameContext::Current(), nullptr);
  AwaitMenu();
  EXPECT_THAT(Windows(), ElementsAre("Window_Main", "Window_TopInfo"));
}

TEST_F(DomainsTest, TheGameDomainRefusesOtherDataAndCanStillBeLeft) {
  const int objects = StartToEmpty();
  // An int is not the data this domain takes. The error has to be logged within the call, as no
  // frame is run before the check.
  DomainManager::Ins().BeginNavTo(DomainEnum::Game, 5);
  EXPECT_THAT(log_.Errors(), ElementsAre(HasSubstr("传入的信息有误")));
  EXPECT_FALSE(GameDomain::IsBuilding());
  ExpectNothingLeft(objects);
  EnterSong(1);
}

TEST_F(DomainsTest, TheProgramCanQuitInAnyFrameOfItsFirstStart) {
  bool wasBuilt = false;
  // Tries 0, 3, 6, 10, 15, 21 frames and so on until the run is completed within the count.
  for (int frames = 0; !wasBuilt; frames += 3 + frames / 4) {
    SCOPED_TRACE(frames);
    Quit();
    RemovePath(options_.DataFolder);
    Start();
    game_->Step(frames);
    wasBuilt = !State("run").IsNull();
    // Starts again on the data folder just as the interrupted start left it, with half of its
    // files perhaps not yet there.
    StartToHint();
    EXPECT_EQ(State("run/song").AsInt(), 1);
  }
}

}  // namespace
}  // namespace pulselane
