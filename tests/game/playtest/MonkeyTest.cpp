/*
 * Lets a monkey press its way through the game on both kinds of device, and then breaks the game
 * on purpose to show that the monkey would complain.
 */
#include "framework/Runtime/UI/views/UIManager.h"
#include "game/play/run/GameCtrl.h"
#include "game/windows/Window_Await.h"
#include "game/windows/run/Window_Game.h"
#include "tests/game/GameTest.h"
#include "tools/playtest/Monkey.h"

namespace pulselane {
namespace {

using testing::HasSubstr;
using testing::ThrowsMessage;

using MonkeyTest = GameTest;

TEST_F(MonkeyTest, BreaksNothingOnADesktopOrAPhone) {
  for (const bool phone : {false, true}) {
    options_.Phone = phone;
    Start();
    const Json report = Monkey(*game_, phone).Run(5000);
    // Without a minimum of different presses, a monkey that found nothing to press would pass.
    EXPECT_GE(report.At("presses").AsObject().size(), 3u) << report.Write();
  }
}

TEST_F(MonkeyTest, NoticesABrokenGame) {
  const struct {
    const char* Complaint;
    void (*Break)();
  } cases[] = {
      {"error", [] { Debug::LogError("Something went wrong."); }},
      {"waiting",
       [] { UIManager::Ins().OpenAsync<Window_Await>(std::make_shared<Window_AwaitVM>([] { return false; }, 1, "")); }},
      {"makes no sense", [] { RunHandle::Current()->Pause(); }},
      {"No way", [] { UIManager::Ins().Get<Window_Game>()->Go()->SetActive(false); }},
  };
  for (const auto& [complaint, breakGame] : cases) {
    // A new start for each case, so that the damage of the last one cannot cause the complaint.
    StartToHint();
    breakGame();
    EXPECT_THAT([&] { Monkey(*game_, 0).Run(0); }, ThrowsMessage<Error>(HasSubstr(complaint)));
  }
}

}  // namespace
}  // namespace pulselane
