/*
 * Plays short runs in the real game and checks the windows that lie over a run: the pause, the
 * countdown back into play, the revive offer and the result. Tests reach them by tapping, by
 * leaving the run unplayed until the player dies, or by calling the windows' objects directly.
 * They then step the game frame by frame, 60 to the second, and compare the open windows, the
 * run's state and the label texts. The desktop reports no events, so tests that read events set
 * options_.Phone before a helper starts the program.
 */
#include "base/Error.h"
#include "framework/Runtime/UI/views/UIManager.h"
#include "game/windows/run/Window_Countdown.h"
#include "game/windows/run/Window_Game.h"
#include "game/windows/run/Window_Pause.h"
#include "game/windows/run/Window_Resurgence.h"
#include "tests/game/windows/RunWindowsTest.h"

namespace pulselane {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class OverlaysTest : public RunWindowsTest {
 protected:
  static constexpr char kResumeButton[] = "Window_Pause/Bg/ResumeBtn";
  static constexpr char kReviveButton[] = "Window_Resurgence/Bg/ContinueBtn";

  // The song has no notes here, so waiting costs no health, but it still ends after its six
  // seconds.
  void PlayToPause() {
    StartToShortSong();
    StartSong();
    Wait(1);
    TapAndAwait(kPauseButton, "Window_Pause");
  }

  /// Dies a third of the way in. Of the notes that follow, only the last is beyond a revive's invincibility.
  void PlayToDeath() {
    // The fifth miss, at 2020 of 6000 ms, is the fatal one, and the offer shows that as 33%. Two
    // safe seconds then cover the notes at 2600 and 3600, but not the one at 5000.
    StartToShortSong({1650, 1750, 1850, 1950, 2020, 2600, 3600, 5000});
    StartSong();
    AwaitWindow("Window_Resurgence");
  }

  /// The texts that a label shows until its window closes.
  std::vector<std::string> Watch(std::string_view label) {
    std::vector<std::string> texts;
    Await(
        [&] {
          // This comes first so that neither state nor text is judged once the window has gone.
          if (!IsOpen(label)) return true;
          EXPECT_EQ(RunState(), "Pause");
          // A text is recorded only when it changes, so one that stands for many frames counts
          // once, while a skipped or repeated number would still show.
          if (texts.empty() || texts.back() != Text(label)) texts.push_back(Text(label));
          return false;
        },
        "the overlay to close");
    return texts;
  }

  // Must be called as soon as the countdown is open, because Watch has to see the 3.
  void ExpectTheRevivedPlayerToFinish() {
    EXPECT_THAT(Watch("Window_Countdown/CountdownText"), ElementsAre("3", "2", "1"));
    EXPECT_EQ(RunState(), "NormalTime");
    // Play resumes near 2.0 s of the song. After 2.5 s it is near 4.5, past the notes at 2600 and
    // 3600, with both health points of the revive intact. One second later the note at 5000 has
    // cost one of them.
    Wait(2.5);
    EXPECT_EQ(Text("Window_Game/HP/TxtHp"), "2/5");
    Wait(1);
    EXPECT_EQ(Text("Window_Game/HP/TxtHp"), "1/5");
    AwaitWindow("Window_Over");
    EXPECT_EQ(Coins(), 30);
  }
};

TEST_F(OverlaysTest, APausedRunGoesOnAfterThreeSeconds) {
  PlayToPause();
  const double clock = State("run/clock").AsDouble();
  TapAndAwait(kResumeButton, "Window_Countdown");
  // This is 174 of the countdown's 180 frames, and the clock may not have moved in any of them.
  // The next 18 frames lead past the end.
  Wait(2.9);
  EXPECT_EQ(State("run/clock").AsDouble(), clock);
  Wait(0.3);
  EXPECT_EQ(RunState(), "NormalTime");
  EXPECT_THAT(Windows(), ElementsAre("Window_Game"));
}

// A number changes on the first frame at or past a full second, and the next second starts from
// zero. At 400 ms each number takes three frames (1200 ms), so the end comes after nine; if the
// extra 200 ms carried over, it would come after eight. At 250 ms four frames meet the second
// exactly, which makes twelve.
TEST_F(OverlaysTest, EachStepOfTheCountdownDropsItsOvershootAndTheActionComesBeforeTheClose) {
  StartToShortSong();
  struct Case {
    bool WithAction;
    double FrameMs;
    int FramesToTwo, FramesToEnd;
  };
  for (const auto& [withAction, frameMs, framesToTwo, framesToEnd] :
       {Case{true, 400, 3, 9}, Case{false, 400, 3, 9}, Case{true, 250, 4, 12}}) {
    SCOPED_TRACE(testing::Message() << withAction << " " << frameMs);
    int actions = 0;
    bool openDuringAction = false;
    std::function<void()> action;
    if (withAction) {
      action = [&] {
        ++actions;
        // The countdown must still be registered while its action runs.
        openDuringAction = UIManager::Ins().Get<Window_Countdown>() != nullptr;
      };
    }
    UIManager::Ins().OpenAsync<Window_Countdown>(std::make_shared<Window_CountdownVM>(nullptr, action));
    AwaitWindow("Window_Countdown");
    // Stops one frame short of the change, so that the single step after it pins the exact frame.
    game_->Step(framesToTwo - 1, frameMs);
    EXPECT_EQ(Text("Window_Countdown/CountdownText"), "3");
    game_->Step(1, frameMs);
    EXPECT_EQ(Text("Window_Countdown/CountdownText"), "2");
    game_->Step(framesToEnd - framesToTwo - 1, frameMs);
    EXPECT_EQ(Text("Window_Countdown/CountdownText"), "1");
    EXPECT_EQ(actions, 0);
    game_->Step(1, frameMs);
    EXPECT_FALSE(IsOpen("Window_Countdown"));
    EXPECT_EQ(actions, withAction ? 1 : 0);
    EXPECT_EQ(openDuringAction, withAction);
    // Further frames must not run the action again, and a countdown that is opened without a pause
    // leaves the run's state alone.
    game_->Step(3, frameMs);
    EXPECT_EQ(actions, withAction ? 1 : 0);
    EXPECT_EQ(RunState(), "Prepare");
  }
}

TEST_F(OverlaysTest, APauseEndsTheCountdownWhetherThatIsLoadingOrRunning) {
  PlayToPause();
  // With 0 the pause arrives while the countdown is still loading, with 2 when it has a second to
  // go. The four seconds waited below exceed a whole countdown, so one that lived on would have
  // resumed the run.
  for (const double counted : {0.0, 2.0}) {
    UIManager::Ins().Get<Window_Pause>()->Back();
    Wait(counted);
    UIManager::Ins().Get<Window_Game>()->Pause();
    AwaitIdle();
    Wait(4);
    EXPECT_EQ(RunState(), "Pause");
    // Fatal, because the next pass needs the pause window to go back from.
    ASSERT_THAT(Windows(), ElementsAre("Window_Game", "Window_Pause"));
  }
  // Going to the background while already paused must leave a pause that a single tap resumes.
  VisitBackground();
  TapAndAwait(kResumeButton, "Window_Countdown");
  Wait(3.2);
  EXPECT_EQ(RunState(), "NormalTime");
}

TEST_F(OverlaysTest, ARunThatIsPausedBeforeItsStartWaitsAtTheHintAgain) {
  StartToShortSong();
  VisitBackground();
  TapAndAwait(kResumeButton, "Window_Countdown");
  // Put away, as the countdown would stand on it.
  EXPECT_THROW(StartSong(), InvalidOperationError);
  EXPECT_EQ(RunState(), "Pause");
  // The countdown gives back the state that the pause interrupted, here Prepare and not
  // NormalTime.
  Wait(3.2);
  EXPECT_EQ(RunState(), "Prepare");
  StartSong();
  EXPECT_EQ(RunState(), "NormalTime");
}

TEST_F(OverlaysTest, RestartingAndQuittingAwardNothing) {
  options_.Phone = true;
  PlayToPause();
  game_->Tap("Window_Pause/Bg/RestartBtn");
  AwaitHint();
  EXPECT_EQ(RunState(), "Prepare");
  EXPECT_THAT(Reported("gt_btn_play"), testing::Contains("position=pause_restart"));
  EXPECT_THAT(Reported("show_Ingame"), testing::Contains("scene_id=pause_1 song_id=Daybreak_Easy"));

  StartSong();
  Wait(3);
  TapAndAwait(kPauseButton, "Window_Pause");
  game_->Tap("Window_Pause/Bg/BackBtn");
  AwaitMenu();
  EXPECT_THAT(Windows(), ElementsAre("Window_Main", "Window_TopInfo"));
  // Neither the restarted run nor the one that was quit has paid anything.
  EXPECT_EQ(Coins(), 0);
}

TEST_F(OverlaysTest, OverlaysGoWithTheirRunEvenWhileTheyLoad) {
  StartToShortSong();
  // Each opener brings up a different overlay: the pause, the revive offer, the result and the
  // countdown. The last one waits for the pause window first, so that only the countdown can still
  // be loading.
  const std::function<void()> openers[] = {
      [] { UIManager::Ins().Get<Window_Game>()->Pause(); },
      [] { GameContext::Require()->Message().Post(GameContext::kPlayerDead); },
      [] { CurrentRun().GameEnd(true); },
      [&] {
        TapAndAwait(kPauseButton, "Window_Pause");
        UIManager::Ins().Get<Window_Pause>()->Back();
      },
  };
  for (const auto& open : openers) {
    // Without the wait, the new run begins while the overlay is still on its way, and a late
    // arrival would appear over the wrong run.
    for (const bool loaded : {false, true}) {
      open();
      if (loaded) AwaitIdle();
      EnterSong(1);
      ASSERT_THAT(Windows(), ElementsAre("Window_Game"));
    }
  }
}

// The percentage is cut and not rounded, so 0.999 gives 99%, and a clock slightly before the
// song's start gives 0% without a minus sign.
TEST_F(OverlaysTest, TheReviveOfferCutsTheProgressToWholePercent) {
  StartToShortSong();
  const std::pair<float, const char*> cases[] = {{0.456f, "45%"}, {-0.02f, "0%"}, {0.0f, "0%"}, {0.999f, "99%"}};
  for (const auto& [progress, text] : cases) {
    EXPECT_EQ(Window_ResurgenceVM(progress, 1).percents.Value(), text) << progress;
  }
}

TEST_F(OverlaysTest, OnTheDesktopAReviveIsFreeAndGivesTwoSafeSeconds) {
  PlayToDeath();
  EXPECT_EQ(Text("Window_Resurgence/Bg/PercentBg/PercentText"), "33%");
  TapAndAwait(kReviveButton, "Window_Countdown");
  ExpectTheRevivedPlayerToFinish();
  EXPECT_THAT(Events(), IsEmpty());
}

TEST_F(OverlaysTest, OnAPhoneAReviveFollowsTheVideo) {
  options_.Phone = true;
  PlayToDeath();
  Wait(4);  // The video outlasts what is left of the offer, which must wait for it.
  game_->Tap(kReviveButton);
  // The video is still playing, so the offer must be open and the countdown must not have begun.
  Wait(2);
  EXPECT_THAT(Windows(), ElementsAre("Window_Game", "Window_Resurgence"));
  AwaitWindow("Window_Countdown");
  ExpectTheRevivedPlayerToFinish();

  EXPECT_THAT(Reported("click_taptoplay"), ElementsAre("scene_id=prepare_2 song_id=Daybreak_Easy"));
  EXPECT_THAT(Reported("click_adrevive"), ElementsAre("scene_id=resurgence_1 song_id=Daybreak_Easy"));
  EXPECT_THAT(Reported("adv_show_success"), ElementsAre("position=reborn"));
  EXPECT_THAT(Reported("click_adrevive_success"), ElementsAre("scene_id=resurgence_1 sond_id=Daybreak_Easy"));
  EXPECT_THAT(Reported("show_settlementwnd"),
              ElementsAre("progress=100 scene_id=resurgence_1 song_id=Daybreak_Easy stars=3"));
}

TEST_F(OverlaysTest, APauseDuringTheRevivesCountdownKeepsTheInvincibility) {
  PlayToDeath();
  TapAndAwait(kReviveButton, "Window_Countdown");
  // Leaves the revive's countdown half done. Resuming from the pause starts a new one at 3, and
  // the notes at 2600 and 3600 must still do no harm after it.
  Wait(1.5);
  VisitBackground();
  Wait(3);
  TapAndAwait(kResumeButton, "Window_Countdown");
  ExpectTheRevivedPlayerToFinish();
}

TEST_F(OverlaysTest, AnOfferThatRunsOutLeadsToTheResultAndNoPauseGetsInItsWay) {
  PlayToDeath();
  // The offer already holds the run, so no pause window may join it.
  VisitBackground();
  EXPECT_THAT(Windows(), ElementsAre("Window_Game", "Window_Resurgence"));
  EXPECT_THAT(Watch("Window_Resurgence/Bg/ProgressTime/DownTime"), ElementsAre("5", "4", "3", "2", "1", "0"));
  VisitBackground();
  EXPECT_THAT(Windows(), ElementsAre("Window_Over"));
  EXPECT_EQ(RunState(), "End");
  // The coins follow the exact progress and not the percentage shown: about 33.7% of 30 is 10.1,
  // cut to 10, where 33% would give 9.
  EXPECT_EQ(Coins(), 10);
}

TEST_F(OverlaysTest, ARewardThatComesAfterTheOfferIsIgnored) {
  options_.Phone = true;
  PlayToDeath();
  const auto offer = UIManager::Ins().Get<Window_Resurgence>();
  offer->PlayVideo();
  // Closing the offer leads to the result while the video still runs, so the reward finds no offer
  // to accept.
  offer->close();
  Await([&] { return !Events("adv_given_success").empty(); }, "the reward");
  AwaitIdle();
  EXPECT_THAT(Windows(), ElementsAre("Window_Over"));
  EXPECT_EQ(State("run/hp").AsInt(), 0);
  EXPECT_THAT(Events("click_adrevive_success"), IsEmpty());
}

}  // namespace
}  // namespace pulselane
