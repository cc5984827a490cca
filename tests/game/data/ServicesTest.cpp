/*
 * Tests the remote tuning of health, and the advertising and analytics services on a desktop and
 * on a phone. The first two tests need no more than a HeadlessApp. The phone tests play the whole
 * game with `options_.Phone` set and mostly read what happened from the analytics file. A video
 * passes through stages that have to be awaited in order: it is ready, it shows, it has ended, and
 * its reward follows within a few frames.
 */
#include <gmock/gmock.h>

#include "base/files/Files.h"
#include "engine/device/Analytics.h"
#include "engine/host/Clock.h"
#include "game/data/services/AdsMgr.h"
#include "game/data/services/AnalyzeMgr.h"
#include "game/data/services/ConfigCtrl.h"
#include "game/data/services/ServiceConfig.h"
#include "tests/game/GameTest.h"
#include "tests/support/HeadlessApp.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/ScopedVariable.h"

namespace pulselane {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

// A pair is a name, a colon and a whole number in parentheses on one line. The last valid pair of
// a name wins, so "(Hp:1)(Hp: +99 )" gives 99. Space and a plus sign may stand around the number,
// but no space before the name. A second colon, a fraction, 0, 100 or a number too large for an
// int make the pair count for nothing.
TEST(RemoteTuning, ReadsHealthFromThePairsOfTheFile) {
  const struct {
    std::string Text;
    int Status;
    std::optional<int> Hp, ResurgenceHp;
  } cases[] = {
      {"health (Hp:3), revive\n(ResurgenceHp:2)", 200, 3, 2},
      {"(Hp:1)(Hp: +99 )(ResurgenceHp:1:30)", 200, 99, {}},
      {"(Hp:\n4) (unclosed\n(ResurgenceHp:1)", 200, {}, 1},
      {"( Hp:4)((ResurgenceHp:1)", 200, {}, {}},
      {"(Hp:0)(ResurgenceHp:100)", 200, {}, {}},
      {"(Hp:2.5)(ResurgenceHp:99999999999)", 200, {}, {}},
      {"(Hp:3)", 404, {}, {}},
      {"(Hp:3)" + std::string(2 << 20, ' '), 200, {}, {}},  // stands for a body without an end
  };
  LoopbackServer server;
  for (const auto& [text, status, hp, resurgenceHp] : cases) {
    server.Serve("/v0/b/pulselane/o/androidlist/v1.0.0/GameConfig.txt", text, status);
    // A new application for each case, so that no value of the case before can pass for the result
    // of this one.
    HeadlessApp app;
    // The host has to be set before GameStart(), which sends the request.
    ServiceConfig::Get().TuningHost = server.Url("/");
    ConfigCtrl::GameStart();
    ASSERT_TRUE(app.StepUntil([&] { return !app->IsBusy(); }));
    EXPECT_EQ(ConfigCtrl::Ins()->GetHp(), hp) << text;
    EXPECT_EQ(ConfigCtrl::Ins()->GetDefaultResurgenceHp(), resurgenceHp) << text;
    // A missing, endless or useless file is no error: the values just stay unset.
    EXPECT_THAT(app.Log.Errors(), testing::IsEmpty()) << text;
  }
}

// On a desktop the action runs inside ShowVideo() itself: no frame is stepped before `rewards` is
// checked. A null action is accepted.
TEST(Desktop, RewardsAtOnceAndRecordsNothing) {
  HeadlessApp app;
  AdsMgr::Init();
  AnalyzeMgr::Init();
  int rewards = 0;
  AdsMgr::ShowVideo("reborn", [&] { return std::to_string(++rewards); });
  AdsMgr::ShowVideo("reborn", nullptr);
  AnalyzeMgr::LogEvent("anything");

  EXPECT_EQ(rewards, 1);
  EXPECT_FALSE(AdsMgr::JustPlayAds());
  EXPECT_FALSE(FileExists(app->DataFolder() / Analytics::kFileName));
}

class PhoneTest : public GameTest {
 protected:
  // Set before a test calls Start(), as the program gets its options there.
  PhoneTest() { options_.Phone = true; }

  void AwaitVideo() {
    Await([] { return Advertising::Get().IsRewardedVideoReady(ServiceConfig::Get().RewardVideoId); }, "a video");
  }

  // Plays one video to its end. The wait for the start is needed, since the wait for the end would
  // otherwise be met before the video has begun. The last three frames leave time for the action
  // to run.
  void WatchVideo(const std::string& position, AdsMgr::RewardAction action) {
    AwaitVideo();
    AdsMgr::ShowVideo(position, std::move(action));
    Await([] { return Advertising::Get().IsShowing(); }, "the video to start");
    Await([] { return !Advertising::Get().IsShowing(); }, "the video to end");
    game_->Step(3);
  }

  std::vector<std::string> AttributesOf(std::string_view event) const {
    std::vector<std::string> attributes;
    for (const Json& record : Events(event)) attributes.push_back(record.At("attributes").Write());
    return attributes;
  }
};

TEST_F(PhoneTest, StartUpReportsItselfAndWhetherThePlayerIsNew) {
  StartToMenu();
  // The later "a" wins, and the caller's "player" gives way to the game's own.
  AnalyzeMgr::LogEvent("own", {{"a", "1"}, {"player", "mine"}, {"a", "2"}});
  std::vector<std::string> names;
  for (const Json& record : Events()) names.push_back(record.At("event").AsString());
  EXPECT_THAT(names, testing::IsSupersetOf({"adv_request", "adi_request", "get_start_app", "get_ram", "show_Main"}));
  EXPECT_EQ(Events("get_ram").at(0).At("channel").AsString(), "AndroidNine");
  EXPECT_THAT(AttributesOf("own"), ElementsAre(R"({"a":"2","player":"1"})"));

  // The analytics file grows over restarts, so both starts are in it, the second with player 0.
  // This start stays out of the menu, so show_Main is still there once.
  StartToHint();
  EXPECT_THAT(AttributesOf("get_start_app"), ElementsAre(R"({"player":"1"})", R"({"player":"0"})"));
  EXPECT_EQ(Events("show_Main").size(), 1u);
}

TEST_F(PhoneTest, EachVideoRewardsOnceAndItsEventNamesThePreviousReward) {
  StartToMenu();
  std::vector<std::string> given;
  WatchVideo("reborn", [&] { return given.emplace_back("life"); });
  EXPECT_TRUE(AdsMgr::JustPlayAds()) << "no game time passes during the video";
  WatchVideo("Free gold", [&] { return given.emplace_back("coins"); });
  // Enough frames for the mark of JustPlayAds() to run out.
  game_->Step(70);

  EXPECT_FALSE(AdsMgr::JustPlayAds());
  EXPECT_THAT(given, ElementsAre("life", "coins"));
  // "given" holds what the action of the video before returned, so it is empty for the first.
  EXPECT_THAT(AttributesOf("adv_given_success"),
              ElementsAre(R"({"given":"","player":"1","position":"reborn"})",
                          R"({"given":"life","player":"1","position":"Free gold"})"));
  EXPECT_EQ(Events("adv_show_success").size(), 2u);
}

TEST_F(PhoneTest, ASecondVideoWithinTheSecondDoesNotExtendTheMarkOfTheFirst) {
  StartToMenu();
  AwaitVideo();
  const double first = Clock::GameTimeNow();
  AdsMgr::ShowVideo("reborn", [] { return "life"; });
  Await([] { return !Advertising::Get().IsShowing(); }, "the first video to end");
  AwaitVideo();
  // The mark lasts a second of game time. Had a second video at 0.5 renewed it, it would still
  // stand at 1.05, where it must be gone; a video after the first second would set a new mark and
  // prove nothing.
  ASSERT_LT(Clock::GameTimeNow() - first, 0.9) << "the second video came too late to tell";
  AdsMgr::ShowVideo("Free gold", [] { return "coins"; });
  Await([] { return !Advertising::Get().IsShowing(); }, "the second video to end");
  EXPECT_TRUE(AdsMgr::JustPlayAds());
  Await([&] { return Clock::GameTimeNow() > first + 1.05; }, "a second after the first");
  EXPECT_FALSE(AdsMgr::JustPlayAds());
}

TEST_F(PhoneTest, WithoutAReadyVideoOneIsRequestedAndTheActionKept) {
  Start();
  // The earliest moment at which the services can be called, with no video loaded yet.
  Await([&] { return !State("domain").IsNull(); }, "the services to start");
  int rewards = 0;
  AdsMgr::ShowVideo("reborn", [&] { return std::to_string(++rewards); });
  EXPECT_FALSE(AdsMgr::JustPlayAds());
  EXPECT_EQ(AttributesOf("adv_request").back(), R"({"pisition":"reborn","player":"1"})");
  EXPECT_EQ(Events("adv_button_click").size(), 1u);

  AwaitHint();
  EXPECT_EQ(rewards, 0);
  // The kept action is not run when a video becomes ready later, only by this call.
  AdsMgr::Ins()->RealReward();
  game_->Step(2);
  EXPECT_EQ(rewards, 1);
}

TEST_F(PhoneTest, ARewardActionThatThrowsIsLoggedAndNotRunAgain) {
  StartToMenu();
  WatchVideo("reborn", []() -> std::string { throw Error("no such reward"); });
  // Exactly one entry: a second run in the frames after the video would log another.
  EXPECT_THAT(log_.Errors(), ElementsAre(HasSubstr("no such reward")));
}

TEST_F(PhoneTest, ConsentIsAskedForOnlyInTheEuropeanUnion) {
  for (const auto& [locale, asked] : {std::pair{"de_DE", true}, {"en_US", false}}) {
    const ScopedVariable language("LANGUAGE", locale);
    Start();
    Await([&] { return !State("domain").IsNull(); }, "the services to start");
    // Gives the question time to come up; without this wait the case that expects none would prove
    // little.
    AwaitVideo();
    EXPECT_EQ(Advertising::Get().Consent() != ConsentLevel::Unset, asked) << locale;
  }
}

}  // namespace
}  // namespace pulselane
