/*
 * Drives the developer tools inside a running game, by typing into the console and by sending the
 * game to the background and back. Options are set before a start, since each start reads them
 * anew, while the profile is kept from one start to the next.
 */
#include "engine/device/Console.h"
#include "engine/scene/Scene.h"
#include "game/windows/developer/Test.h"
#include "tests/game/GameTest.h"

namespace pulselane {
namespace {

using DeveloperTools = GameTest;

TEST_F(DeveloperTools, TheConsoleChangesTheCoins) {
  options_.Dev = true;
  StartToMenu();
  game_->PressKey("`");
  game_->Step();
  // The lines build on each other: 0 + 150 = 150, then 150 - 30 = 120. An amount that is no
  // number, or is absent, changes nothing. Adding 2147483647 to 120 stops at the largest int
  // instead of overflowing, and taking 2147483527 from that gives 120 again.
  const std::pair<const char*, const char*> cases[] = {{"coin 150", "150"},
                                                       {"coin -30", "120"},
                                                       {"coin many", "120"},
                                                       {"coin", "120"},
                                                       {"coin 2147483647", "2147483647"},
                                                       {"coin -2147483527", "120"}};
  for (const auto& [line, coins] : cases) {
    game_->Type(line);
    game_->Step();
    game_->PressKey("Return");
    game_->Step();
    EXPECT_EQ(Text("Window_TopInfo/top/Coin/TxtCoin"), coins) << line;
  }

  options_.Dev = false;
  StartToHint();
  Console::Get().Execute("coin 5");
  EXPECT_EQ(State("profile/MusicCurrency").AsInt(), 120) << "the coins are kept, and players have no such command";
}

TEST_F(DeveloperTools, ComingBackThroughTheNotificationShowsItsData) {
  options_.Dev = true;
  StartToHint();
  EXPECT_THAT(log_.Messages(), testing::Contains(options_.DataFolder.string()));

  // Eleven seconds away bring the text and nine do not. The second case also shows that a short
  // absence clears the text left by the one before.
  const std::pair<int, const char*> cases[] = {{11, "我是从通知进来的"}, {9, ""}};
  for (const auto& [secondsAway, shown] : cases) {
    game_->SetPaused(true);
    game_->Step(secondsAway, 1000);
    game_->SetPaused(false);
    // The qualified name is needed: inside a fixture, plain Test would find the base class
    // testing::Test first.
    EXPECT_EQ(Scene::Get().Find("Developer")->GetComponent<pulselane::Test>()->val, shown);
  }
}

}  // namespace
}  // namespace pulselane
