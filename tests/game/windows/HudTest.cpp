/*
 * Sets health, score, combo, energy and state directly on the current run and checks what the
 * windows over it show. The values reach the texts at once, while the animations need game time,
 * which Wait supplies. Many checks therefore depend on how long the test has waited since the last
 * change. The later tests cover the waiting overlay and the coins in the top bar.
 */
#include "engine/ui/events/EventSystem.h"
#include "engine/ui/graphics/Label.h"
#include "framework/Runtime/UI/views/UIManager.h"
#include "game/windows/Window_Await.h"
#include "tests/game/windows/RunWindowsTest.h"

namespace pulselane {
namespace {

using testing::ElementsAre;

class HudTest : public RunWindowsTest {
 protected:
  // Looks at direct children only and keeps their order. An empty prefix matches each name, which
  // leaves being active as the only condition. The path must exist, since the result of Find is
  // used unchecked.
  std::vector<Handle<SceneObject>> ShownChildren(std::string_view path, std::string_view namePrefix) const {
    std::vector<Handle<SceneObject>> shown;
    for (const Transform* child : game_->Find(path)->GetTransform()->Children()) {
      const auto object = child->GetSceneObject();
      if (object->ActiveInHierarchy() && object->Name().starts_with(namePrefix)) shown.push_back(object);
    }
    return shown;
  }

  /// "--###" for three of five.
  std::string Hearts() const {
    std::string hearts;
    for (const auto& icon : ShownChildren("Window_Game/HP/HpContent", "")) {
      hearts += icon->Find("Full")->ActiveInHierarchy() ? '#' : '-';
    }
    return hearts;
  }

  Vector3 PlaceOf(std::string_view path) const { return game_->Find(path)->GetTransform()->Position(); }
};

TEST_F(HudTest, ShowsHealthScoreComboAndProgress) {
  StartToShortSong();
  // Health below zero stays visible in the text but cannot empty more hearts than there are.
  const struct {
    int Health;
    const char* Text;
    const char* Hearts;
  } cases[] = {{5, "5/5", "#####"}, {3, "3/5", "--###"}, {0, "0/5", "-----"}, {-2, "-2/5", "-----"}};
  for (const auto& [health, text, hearts] : cases) {
    CurrentRun().Player()->CurrentHp.SetValue(health);
    EXPECT_EQ(Text("Window_Game/HP/TxtHp"), text);
    EXPECT_EQ(Hearts(), hearts);
  }

  CurrentRun().Score.SetValue(120);
  // Longer than a pop lasts, so the one for the 120 points is gone and only that for 135 - 120 =
  // 15 is left to count.
  Wait(0.3);
  CurrentRun().Score.SetValue(135);
  EXPECT_EQ(Text("Window_Game/TxtScore"), "135");
  const auto pops = ShownChildren("Window_Game", "TxtAddScore");
  ASSERT_EQ(pops.size(), 1u);
  EXPECT_EQ(pops[0]->GetComponent<RichLabel>()->Text(), "+15");

  EXPECT_FALSE(IsActive("Window_Game/ImgPerfect"));
  CurrentRun().ContinuousHitCount.SetValue(7);
  EXPECT_EQ(Text("Window_Game/ImgPerfect/TxtPerfectCount"), "X7");
  const auto badge = game_->Find("Window_Game/ImgPerfect")->GetTransform();
  // The badge starts small, overshoots its size at 0.15 s and rests at exactly 1 after 0.4 s.
  EXPECT_LT(badge->LocalScale().x, 0.9f);
  Wait(0.15);
  EXPECT_GT(badge->LocalScale().x, 1.1f);
  Wait(0.25);
  EXPECT_FLOAT_EQ(badge->LocalScale().x, 1);
  EXPECT_FALSE(pops[0]->ActiveInHierarchy());

  // Each pop rises for 0.2 s and is then put away, whatever came after it.
  const auto shownPops = [&] {
    std::vector<std::string> texts;
    for (const auto& pop : ShownChildren("Window_Game", "TxtAddScore")) {
      texts.push_back(pop->GetComponent<RichLabel>()->Text());
    }
    return texts;
  };
  const int score = CurrentRun().Score.Value();
  // The pops are 0.1 s apart, the second for 45 - 20 = 25 points. Just after 0.2 s only the first
  // has ended, and 0.15 s later the second has too. A timer shared by both would fail one of these
  // checks.
  CurrentRun().Score.SetValue(score + 20);
  Wait(0.1);
  CurrentRun().Score.SetValue(score + 45);
  game_->Step();
  EXPECT_THAT(shownPops(), testing::UnorderedElementsAre("+20", "+25"));
  Wait(0.1);
  EXPECT_THAT(shownPops(), ElementsAre("+25"));
  Wait(0.15);
  EXPECT_THAT(shownPops(), testing::IsEmpty());

  // A quarter of the bar at 1500, as the short song is 6000 long.
  CurrentRun().CurrentSoundTime.SetValue(1500);
  EXPECT_FLOAT_EQ(Fill("Window_Game/Progress/ImgGameProgress"), 0.25f);
}

TEST_F(HudTest, ARiseOfEnergySendsThreeSparksAndADrainNone) {
  StartToShortSong();
  const auto sparks = [&] { return ShownChildren("Window_Game/EnergyCollectionEffect", "").size(); };
  CurrentRun().Energy.SetValue(40);
  EXPECT_FLOAT_EQ(Fill("Window_Game/Energy/ImgEnergy"), 0.4f);
  Wait(0.5);
  EXPECT_EQ(sparks(), 3u);
  // Lets the three sparks finish, so that any counted after the drain would have come from the
  // drain.
  Wait(1);
  CurrentRun().Energy.SetValue(30);
  Wait(0.5);
  EXPECT_EQ(sparks(), 0u);

  // Effects that are cut off at every stage must not reach for the window that has gone.
  CurrentRun().Energy.SetValue(50);
  Wait(0.15);
  // Starts the badge and the banner while the sparks are still flying. EnterSong then replaces the
  // window, and the last wait runs past the time at which the effects would have ended.
  CurrentRun().ContinuousHitCount.SetValue(1);
  CurrentRun().GameState.SetValue(GameState::DropTime);
  EnterSong(1);
  Wait(2);
}

TEST_F(HudTest, TheBannerSettlesInDropTimeAndLeavesAfterIt) {
  StartToShortSong();
  constexpr char kBanner[] = "Window_Game/ImgDropTime";
  // Read before the banner has moved, as the place it must settle in and return to.
  const Vector3 home = PlaceOf(kBanner);
  StartSong();
  auto& combo = CurrentRun().ContinuousHitCount;
  // The first stay cuts the banner off on its way in, the second gives it time to settle. It has
  // to leave properly from both.
  for (const double stay : {0.3, 1.4}) {
    while (RunState() == "NormalTime") combo.SetValue(combo.Value() + 1);
    EXPECT_TRUE(IsActive(kBanner));
    EXPECT_NEAR(PlaceOf(kBanner).x, -1080, 0.1);
    Wait(stay);
    // Compares two truths: after 0.3 s the banner must not be home yet, after 1.4 s it must be.
    EXPECT_EQ(std::abs(PlaceOf(kBanner).x - home.x) < 0.1f, stay > 1.2);
    CurrentRun().GameState.SetValue(GameState::NormalTime);
    Wait(1.1);
    EXPECT_FALSE(IsActive(kBanner));
    // Exact equality, because a small offset would add up each time the banner is shown.
    EXPECT_EQ(PlaceOf(kBanner), home);
  }
}

TEST_F(HudTest, ThePressOnTheHintGoesOnIntoADragThatOnlyThePauseButtonCouldCatch) {
  StartToShortSong();
  game_->Tap("Window_Game/Guide/BtnGuide");
  game_->SetPointer({270, 400}, true);
  game_->Step();
  EXPECT_EQ(RunState(), "NormalTime");
  game_->Step();
  game_->SetPointer({330, 400}, true);
  game_->Step(2);
  EXPECT_GT(State("run/x").AsDouble(), 0.1);

  // Brings up the badge and the banner, so that the scan below also meets the graphics shown only
  // during a run.
  CurrentRun().ContinuousHitCount.SetValue(3);
  CurrentRun().GameState.SetValue(GameState::DropTime);
  Wait(1.5);
  // Tests the middle of each 10 by 10 square of the 540 by 960 screen, 5184 points in all. A point
  // that hits nothing is fine, but a graphic that caught the pointer would interrupt the drag.
  for (float y = 5; y < 960; y += 10) {
    for (float x = 5; x < 540; x += 10) {
      const auto hit = EventSystem::Get().HitTest({x, y});
      ASSERT_TRUE(!hit || hit->Name() == "PauseBtn") << hit->Name();
    }
  }
}

class WaitingOverlayTest : public RunWindowsTest {
 protected:
  static constexpr char kBar[] = "Window_Await/Progress/ImgProgress";

  // Passes the arguments on to the view model, where the first one decides what ends the wait: a
  // condition, a number of seconds or a progress.
  template <class... Args>
  void Open(Args... args) {
    UIManager::Ins().OpenAsync<Window_Await>(std::make_shared<Window_AwaitVM>(args...));
    AwaitIdle();
  }
};

TEST_F(WaitingOverlayTest, ClosesWhenItsConditionItsTimeOrItsProgressIsMet) {
  StartToHint();
  Open([] { return true; }, 1, "");
  EXPECT_FALSE(IsOpen("Window_Await")) << "finished before it had loaded";

  bool ended = false;
  // A float as first argument is a time in seconds, so there is no progress to show and the bar
  // stays hidden.
  Open(
      60.0f, 1, [&] { ended = true; }, "Hold on");
  EXPECT_EQ(Text("Window_Await/Content"), "Hold on");
  EXPECT_FALSE(IsActive(kBar));
  // The overlay covers the pause button, so a tap on it throws.
  EXPECT_ANY_THROW(game_->Tap(kPauseButton));
  EXPECT_FALSE(ended);
  Wait(60);
  EXPECT_TRUE(ended);
  EXPECT_FALSE(IsOpen("Window_Await"));

  float progress = 0.5f;
  int polls = 0;
  // The comma operator counts the call and then returns the progress.
  Open([&] { return ++polls, progress; }, 1, "");
  EXPECT_TRUE(IsActive(kBar));
  EXPECT_FLOAT_EQ(Fill(kBar), 0.5f);
  progress = 1;
  // Counting begins anew just as the progress is complete. Of the five frames that follow only the
  // first may poll, since the condition must not be asked again once it is met.
  polls = 0;
  game_->Step(5);
  EXPECT_THAT(Windows(), ElementsAre("Window_Game"));
  EXPECT_EQ(polls, 1);
}

using TopBarTest = RunWindowsTest;

TEST_F(TopBarTest, FreeCoinsArriveEvenIfTheBarHasClosedMeanwhile) {
  options_.Phone = true;
  StartToMenu();
  Wait(0.5);
  game_->Tap("Window_TopInfo/top/FreeGoldBtn");
  Await([&] { return Text("Window_TopInfo/top/Coin/TxtCoin") == "20"; }, "the first reward");
  AwaitIdle();
  // The song is entered before the second reward has come, which closes the bar. The total is then
  // read through Coins, as the bar's text is no longer there.
  game_->Tap("Window_TopInfo/top/FreeGoldBtn");
  EnterSong(1);
  Await([&] { return Coins() == 40; }, "the second reward");
}

}  // namespace
}  // namespace pulselane
