/*
 * Drives the settings panel of the started game by taps on its buttons, and reads the results from
 * the game's state, the texts and lines on screen, the log and the sound level. The fixture's
 * helpers take a test to the panel, into the practice run, or to the view model of the open
 * calibration window. Many checks concern order: what happens when a tap, a close or a new run
 * comes before a load has ended. A fresh start of the game within a test shows what the profile
 * has kept.
 */
#include "engine/scene/RectTransform.h"
#include "engine/ui/controls/Button.h"
#include "framework/Runtime/UI/views/UIManager.h"
#include "framework/Runtime/UI/widgets/CustomButton.h"
#include "framework/core/DomainManager.h"
#include "game/startup/DomainEnum.h"
#include "game/startup/Domains.h"
#include "game/windows/settings/Window_AdjustSongDelay.h"
#include "tests/game/menus/MenuTest.h"

namespace pulselane {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class Settings : public MenuTest {
 protected:
  static std::string Row(const std::string& name) {
    return "Window_Main/Window_Set/Bg/Scroll View/Viewport/Content/" + name;
  }

  void StartToSettings() {
    StartToMenu();
    OpenSettings();
  }

  void Tap(const std::string& path, int times) {
    while (times-- > 0) game_->Tap(path);
  }

  // The state is asked for "run" first, because there is no clock to read until the run exists. A
  // clock above 0 means that the run is moving and not merely built.
  void OpenPractice() {
    game_->Tap(Row("SensitivtyBtn"));
    Await([&] { return !State("run").IsNull() && State("run/clock").AsDouble() > 0; }, "the practice run");
  }

  /// How far a drag of two pixels moves the character.
  double DragReach() {
    // Eleven steps take the pointer from 270 to 272; the first only puts it down at 270, so the
    // drag is two pixels long.
    const double start = State("run/x").AsDouble();
    for (int step = 0; step <= 10; ++step) {
      game_->SetPointer({270 + 0.2f * step, 450}, true);
      game_->Step();
    }
    // The reach is read after ten more frames with the pointer held still. The release and the
    // sixty frames that follow keep this drag out of the next one.
    game_->Step(10);
    const double reach = State("run/x").AsDouble() - start;
    game_->SetPointer({272, 450}, false);
    game_->Step(60);
    return reach;
  }

  double Sensitivity() const { return State("profile/PlayerMoveSensitivity").AsDouble(); }

  static Window_AdjustSongDelayVM& Calibration() {
    return UIManager::Ins().Get<Window_AdjustSongDelay>()->Vm<Window_AdjustSongDelayVM>();
  }

  /// The time of the calibration track at which a line is drawn.
  float TimeAt(const std::string& line) const {
    // The top edge of the bar is time 0 and the bottom edge the end of the track. A line a quarter
    // of the height above the middle gives 0.5 - 0.25 = 0.25 of the duration. Until the track has
    // loaded the duration is 0, and so is every result.
    const auto bar = game_->Find("Window_AdjustSongDelay/music");
    const float height = bar->GetTransform()->AsRect()->GetRect().height;
    return (0.5f - bar->Find(line)->GetTransform()->LocalPosition().y / height) * Calibration().TotalSongDuration;
  }
};

TEST_F(Settings, TheBottomBarSwitchesBetweenTheSongsAndThePanel) {
  StartToMenu();
  // A tap on a row of a panel that is not shown throws, which is how the tests tell hidden from
  // shown.
  EXPECT_THROW(game_->Tap(Row("RateBtn")), InvalidOperationError);
  OpenSettings();
  EXPECT_FALSE(IsShown(Card(1, "StartBtn")));
  const std::pair<const char*, const char*> loggers[] = {{"RateBtn", "打开评价"},
                                                         {"AboutBtn", "打开关于我们"},
                                                         {"LoginStatusBtn", "打开登录设置"},
                                                         {"LanguageBtn", "打开语言设置"}};
  for (const auto& [row, line] : loggers) {
    game_->Tap(Row(row));
    EXPECT_EQ(log_.Messages().back(), line);
  }
  OpenSongs();
  EXPECT_NO_THROW(game_->Tap(Card(1, "MusicInfo/CollectToggle")));
  EXPECT_THAT(log_.Errors(), IsEmpty());
  EXPECT_THAT(log_.Warnings(), IsEmpty());
}

TEST_F(Settings, TheSettingsButtonDoesNothingUntilThePanelHasLoaded) {
  StartToHint();
  DomainManager::Ins().BeginNavTo(DomainEnum::MainScene);
  Await([&] { return IsOpen("Window_Main"); }, "the menu");
  ASSERT_FALSE(IsOpen("Window_Main/Window_Set")) << "the panel loads after the menu";
  // A click at once: a tap would take frames, in which the panel could arrive.
  game_->Find("Window_Main/bottom/BottomBtnNode/SetBtn")->GetComponent<CustomButton>()->OnSingleClick.Invoke();
  AwaitMenu();
  EXPECT_TRUE(IsShown("Window_Main/bottom/MusicContent"));
  EXPECT_THROW(game_->Tap(Row("RateBtn")), InvalidOperationError) << "the panel is hidden";
  OpenSettings();
  EXPECT_FALSE(IsShown("Window_Main/bottom/MusicContent"));
  EXPECT_NO_THROW(game_->Tap(Row("RateBtn")));
}

TEST_F(Settings, TheVibrationSwitchShowsTheStoredFlag) {
  // Each pass starts the game again and taps once, so it leaves the flag that the next pass
  // expects to find: true becomes false, false becomes true, and the third start reads true.
  for (const bool stored : {true, false, true}) {
    StartToSettings();
    for (const bool on : {stored, !stored}) {
      EXPECT_EQ(State("profile/Shake").AsBool(), on);
      EXPECT_EQ(IsShown(Row("VibrateBtn/VibrateCloseBtn")), on);
      EXPECT_EQ(IsShown(Row("VibrateBtn/VibrateOpenBtn")), !on);
      // Tapped only in the first half, so that the second half sees the flipped flag and the two
      // icons swapped.
      if (on == stored) game_->Tap(Row("VibrateBtn"));
    }
  }
}

TEST_F(Settings, ThePracticeRunFollowsTheSensitivityAndAConfirmedOneIsKept) {
  StartToSettings();
  OpenPractice();
  EXPECT_THAT(Windows(), ElementsAre("Window_Sensitivity"));
  EXPECT_EQ(Text("Window_Sensitivity/Image/TxtValue"), "7.0");
  const double reach = DragReach();

  // One tap is a step of 0.1: 66 down and one up lead from 7.0 to 0.5, which is shown without its
  // leading zero.
  Tap("Window_Sensitivity/BtnLeft", 66);
  game_->Tap("Window_Sensitivity/BtnRight");
  EXPECT_EQ(Text("Window_Sensitivity/Image/TxtValue"), ".5");
  // Comparing two drags cancels the scale between pixels and the units of the run, so just the
  // ratio of the sensitivities is left, about 0.071.
  EXPECT_NEAR(DragReach() / reach, 0.5 / 7, 0.01);

  game_->Tap("Window_Sensitivity/BtnConfirm");
  AwaitMenu();
  EXPECT_FALSE(IsOpen("Window_Sensitivity"));
  StartToHint();
  EXPECT_NEAR(Sensitivity(), 0.5, 1e-3);
}

// Each tap writes to the profile at once, so leaving without confirming has to restore the old
// value. Both ways out are tried: navigating back to the menu and quitting.
TEST_F(Settings, AnUnconfirmedSensitivityIsTakenBack) {
  StartToSettings();
  OpenPractice();
  Tap("Window_Sensitivity/BtnRight", 3);
  EXPECT_NEAR(Sensitivity(), 7.3, 1e-3);
  DomainManager::Ins().BeginNavTo(DomainEnum::MainScene);
  AwaitMenu();
  // Compared exactly, unlike the 7.3 above: the old value itself must return, without the rounding
  // of steps of 0.1.
  EXPECT_EQ(Sensitivity(), 7);

  OpenSettings();
  OpenPractice();
  game_->Tap("Window_Sensitivity/BtnLeft");
  StartToHint();  // quits with the panel open
  EXPECT_EQ(Sensitivity(), 7);
}

TEST_F(Settings, CalibrationDrawsTheTrackAndItsDelayStartsTheNextRun) {
  StartToSettings();
  game_->Tap(Row("MusicBtn"));
  AwaitIdle();
  EXPECT_EQ(Text("Window_AdjustSongDelay/Image/TxtDelay"), "-0.05");
  EXPECT_NEAR(TimeAt("imgOriginLine"), 1023, 0.1);
  EXPECT_FALSE(IsShown("Window_AdjustSongDelay/music/imgPlayerLine"));

  const float before = TimeAt("imgMovingLine");
  game_->Step(30);
  // Thirty frames move the line by 500 ms, so one frame is about 17 ms. The tolerances of 18 below
  // allow for just over one frame.
  EXPECT_NEAR(TimeAt("imgMovingLine") - before, 500, 2);
  game_->Tap("Window_AdjustSongDelay/BtnTriggerClick");
  const float tapped = TimeAt("imgMovingLine");
  // The moving line jumps back when the track starts over, while the player's line must stay where
  // the tap put it.
  Await([&] { return TimeAt("imgMovingLine") < tapped; }, "the track to loop");
  EXPECT_NEAR(TimeAt("imgPlayerLine"), tapped, 18);

  // Nine steps up and one down add 0.08 to -0.05, giving 0.03. The origin line moves by the same
  // 80 ms, from 1023 to 1103.
  Tap("Window_AdjustSongDelay/Image/BtnRight", 9);
  game_->Tap("Window_AdjustSongDelay/Image/BtnLeft");
  EXPECT_EQ(Text("Window_AdjustSongDelay/Image/TxtDelay"), "0.03");
  EXPECT_NEAR(TimeAt("imgOriginLine"), 1103, 0.1);

  StartToHint();  // without confirming
  EXPECT_EQ(State("profile/SongAdjustTime").AsInt(), 30);
  StartSong();
  game_->Step(30);
  // The stored 30 ms is the lead of the run's clock over its audio.
  EXPECT_NEAR(State("run/clock").AsDouble() - State("run/audio").AsDouble(), 30, 18);
}

TEST_F(Settings, ATapBeforeTheCalibrationTrackHasLoadedPlacesNothing) {
  StartToSettings();
  game_->Tap(Row("MusicBtn"));
  AwaitWindow("Window_AdjustSongDelay");
  ASSERT_EQ(Calibration().TotalSongDuration.Value(), 0) << "the track loads after the window";
  const auto line = game_->Find("Window_AdjustSongDelay/music/imgPlayerLine");
  const Vector3 before = line->GetTransform()->LocalPosition();
  // Invoked directly, since a tap would take frames in which the track could load.
  game_->Find("Window_AdjustSongDelay/BtnTriggerClick")->GetComponent<Button>()->OnClick.Invoke();
  EXPECT_FALSE(line->ActiveSelf());
  EXPECT_EQ(line->GetTransform()->LocalPosition(), before);

  // The same button places the line once the track is there, so it was the missing track that held
  // it back before.
  AwaitIdle();
  game_->Tap("Window_AdjustSongDelay/BtnTriggerClick");
  EXPECT_TRUE(line->ActiveSelf());
}

TEST_F(Settings, ThePreviewIsSilentForAsLongAsCalibrationIsOpen) {
  StartToSettings();
  const int previewed = Heard();
  ASSERT_NE(previewed, kSilence);
  game_->Tap(Row("MusicBtn"));
  AwaitIdle();
  // Going to the background and returning must not wake the preview.
  for (const bool background : {true, false}) game_->SetPaused(background);
  // The preview holds one steady level, so a moment of complete silence can come only if it is off
  // and the track is between two beats.
  Await([&] { return HeardLevel() == 0; }, "a gap between the beats", 5);

  game_->Tap("Window_AdjustSongDelay/BtnConfirm");
  EXPECT_FALSE(IsOpen("Window_AdjustSongDelay"));
  EXPECT_EQ(Heard(), previewed);
}

TEST_F(Settings, ACalibrationTrackThatLoadsAfterItsWindowHasClosedNeverPlays) {
  StartToSettings();
  const int previewed = Heard();
  const int objects = State("objects").AsInt();
  // The window is closed as soon as it has opened, while its track is still loading.
  UIManager::Ins().OpenAsync<Window_AdjustSongDelay>()->Callbackable().OnCallback(
      [](auto& opened) { opened.Result()->Close(); });
  AwaitIdle();
  // The level must stay that of the preview alone in each frame; a late track would add its beats
  // to it.
  for (int frame = 0; frame < 120; ++frame) {
    game_->Step();
    ASSERT_NEAR(HeardLevel(), previewed / 10.0, 1e-3);
  }
  // The same number of objects as before shows that the closed window left none behind.
  EXPECT_EQ(State("objects").AsInt(), objects);
  EXPECT_THAT(log_.Errors(), IsEmpty());
}

TEST_F(Settings, CalibrationDoesNotOpenOverARunThatBeganWhileItLoaded) {
  StartToSettings();
  game_->Tap(Row("MusicBtn"));
  // Makes sure that the window is still loading when the song is entered; otherwise the test would
  // not cover the late arrival.
  ASSERT_FALSE(IsOpen("Window_AdjustSongDelay"));
  EnterSong(2);
  EXPECT_THAT(Windows(), ElementsAre("Window_Game"));
}

}  // namespace
}  // namespace pulselane
