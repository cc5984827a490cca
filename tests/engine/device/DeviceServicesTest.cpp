/*
 * Drives the device services inside a headless application and judges them by files, log lines,
 * replies and reported events. A test builds the application, reaches singletons such as the
 * console through Get(), sets something going and then steps frames. A check placed before a step
 * therefore shows what a call does at once, and one after it what waits for a frame. The
 * advertising tests share a fixture that records the events of a rewarded video in order.
 */
#include <fmt/format.h>
#include <gmock/gmock.h>

#include "base/files/Files.h"
#include "base/json/Json.h"
#include "base/text/Strings.h"
#include "engine/device/Advertising.h"
#include "engine/device/Analytics.h"
#include "engine/device/Console.h"
#include "engine/device/Notifications.h"
#include "engine/device/PlatformServices.h"
#include "engine/device/SystemInfo.h"
#include "engine/input/Input.h"
#include "tests/support/HeadlessApp.h"
#include "tests/support/ScopedVariable.h"

namespace pulselane {
namespace {

using testing::ElementsAre;

// Of LANGUAGE, LC_ALL and LANG, the first that is not empty decides both results. So "zh:en"
// beside de_DE gives Chinese, from the first entry of its list, and no region rather than DE.
// C.UTF-8 counts as a setting too and hides the zh_CN behind it, while fi_FI is Unknown yet keeps
// its region.
TEST(SystemInfo, TheLocaleGivesLanguageAndRegion) {
  using enum SystemLanguage;
  const struct {
    const char *language, *all, *lang;
    SystemLanguage expected;
    const char* region;
  } cases[] = {{"", "", "zh_CN.UTF-8", ChineseSimplified, "CN"},
               {"", "zh_TW", "en_US", ChineseTraditional, "TW"},
               {"zh:en", "de_DE", "", Chinese, ""},
               {"zh-Hans-HK", "", "", ChineseSimplified, "HK"},
               {"", "", "de_AT@euro", German, "AT"},
               {"", "C.UTF-8", "zh_CN", English, ""},
               {"", "", "", English, ""},
               {"", "", "fi_FI", Unknown, "FI"}};
  for (const auto& [language, all, lang, expected, region] : cases) {
    // LC_MESSAGES is blanked too, so that a value on the machine running the tests cannot decide a
    // row.
    const ScopedVariable variables[] = {{"LANGUAGE", language}, {"LC_ALL", all}, {"LC_MESSAGES", ""}, {"LANG", lang}};
    EXPECT_EQ(SystemInfo::Language(), expected) << language << '/' << all << '/' << lang;
    EXPECT_EQ(SystemInfo::Region(), region);
  }
}

TEST(Analytics, AppendsOneJsonLineForEachEvent) {
  HeadlessApp app;
  Analytics::Get().Initialize("secret", "Desktop");
  Analytics::Get().LogEvent("start");
  // The line break must be written escaped; a raw one would split this event into two lines and
  // fail the count below.
  Analytics::Get().LogEvent("finish", {{"song", "two\nlines"}});

  const std::string text = ReadFile(app->DataFolder() / "analytics.jsonl");
  EXPECT_FALSE(Contains(text, "secret"));
  const auto lines = Split(text, '\n', EmptyPieces::Drop);
  ASSERT_EQ(lines.size(), 2u);
  const Json record = Json::Parse(lines[1]);
  EXPECT_EQ(record.At("event").AsString(), "finish");
  EXPECT_EQ(record.At("channel").AsString(), "Desktop");
  EXPECT_EQ(record.At("attributes").At("song").AsString(), "two\nlines");
}

TEST(Notifications, OnlyOneThatFallsDueWhileAwayOpensTheApplication) {
  HeadlessApp app;
  Notifications& notifications = Notifications::Get();
  // Due at 10 and at 1, while the steps add up to 2, 9 and 11: Early falls due before the
  // application goes to the background, Late after it.
  notifications.Schedule({.Title = "Late", .CustomData = "away"}, 10);
  notifications.Schedule({.Title = "Early", .CustomData = "present"}, 1);
  app.Step(1, 2);
  app->SetFocused(false);
  app->SetPaused(PauseReason::Background, true);
  app.Step(1, 7);
  EXPECT_EQ(app.Log.Count("Early"), 1);
  EXPECT_EQ(notifications.OpenedWith(), std::nullopt);
  app.Step(1, 2);
  EXPECT_EQ(notifications.OpenedWith(), "away");
  notifications.Initialize();
  EXPECT_EQ(notifications.OpenedWith(), std::nullopt);
}

TEST(AppPlatform, ReportsWhetherTheDataFolderCanBeUsed) {
  const TemporaryFolder folder;
  // A regular file in the path makes "file/new" impossible to create, even for root, whom missing
  // rights would not stop.
  ReplaceFile(folder / "file", "in the way");
  for (const auto& [name, expected] :
       {std::pair{"new", DependencyStatus::Available}, {"file/new", DependencyStatus::DataFolderUnavailable}}) {
    HeadlessApp app({.DataFolder = folder / name});
    std::optional<DependencyStatus> status;
    AppPlatform::CheckAndFixDependencies([&](DependencyStatus reported) { status = reported; });
    app.Step();
    EXPECT_EQ(status, expected);
  }
}

TEST(Console, ParsesTypedArgumentsAndExplainsBadInput) {
  HeadlessApp app;
  std::vector<std::string> calls;
  Console& console = Console::Get();
  console.Register("coin", "Adds coins", [&](int amount) { calls.push_back(std::to_string(amount)); });
  console.Register("say", "Speaks", [&](const std::string& text, float speed, bool loud) {
    calls.push_back(fmt::format("{}/{}/{}", text, speed, loud));
  });
  console.Register("crash", "Fails", [] { throw Error("on purpose"); });

  // 99999999999 is an integer but exceeds the 2147483647 of a 32-bit int, so its reply differs
  // from the bare usage. An Error thrown by a command becomes a reply instead of leaving Execute.
  const std::pair<const char*, const char*> cases[] = {
      {"  coin   -5 ", "Done."},
      {"say \"two words\" 1.5 TRUE", "Done."},
      {"coin", "Usage: coin <integer>"},
      {"say a 1 true more", "Usage: say <text> <number> <true|false>"},
      {"coin 99999999999", "\"99999999999\" does not fit. Usage: coin <integer>"},
      {"say \"open 1 true", "Failed: A quote is not closed."},
      {"gold 5", "Unknown command \"gold\". Type help for the list."},
      {"crash", "Failed: on purpose"},
      {" ", ""}};
  for (const auto& [line, reply] : cases) EXPECT_EQ(console.Execute(line), reply);
  EXPECT_THAT(calls, ElementsAre("-5", "two words/1.5/true"));
  console.Execute("help");
  EXPECT_THAT(console.Transcript(), testing::Contains("coin <integer> - Adds coins"));
}

TEST(Console, TakesTypingOnlyWhileTheBackquoteHasOpenedIt) {
  HeadlessApp app;
  int coins = 0;
  Console::Get().Register("coin", "Adds coins", [&](int amount) { coins += amount; });
  const auto type = [&](std::string_view text, std::string_view key) {
    Input::Get().FeedText(text);
    Input::Get().FeedKeyStroke(key);
    app.Step();
  };
  type("coin 1", "Return");
  type("`", "`");
  // The Backspace must remove the whole character, which takes three bytes in UTF-8, to leave
  // "coin 20". The backquote that opened the console was fed as text too and must not be part of
  // the line.
  type("coin 20币", "Backspace");
  type("", "Return");
  type("`", "`");
  type("coin 300", "Return");
  EXPECT_EQ(coins, 20);

  // A Return and what is typed after it, all within one frame.
  type("`", "`");
  Input::Get().FeedText("coin 600");
  Input::Get().FeedKeyStroke("Return");
  Input::Get().FeedText("coin 7000");
  // This second Return falls in the same frame. 20 + 600 + 7000 makes 7620 if text and keys are
  // handled in the order they were fed.
  type("", "Return");
  EXPECT_EQ(coins, 7620);
}

class Ads : public testing::Test {
 protected:
  Ads() {
    auto& video = ads.RewardedVideo;
    const auto note = [this](std::string what) { return [this, what](const auto&...) { reports.push_back(what); }; };
    video.LoadFailed.Add(note("load failed")).Detach();
    video.PlayStarted.Add(note("started")).Detach();
    video.PlayFailed.Add(note("play failed")).Detach();
    video.Clicked.Add(note("clicked")).Detach();
    video.Rewarded.Add(note("rewarded")).Detach();
    video.PlayEnded.Add(note("ended")).Detach();
    video.Closed.Add([this](const std::string&, bool earned) { reports.push_back(earned ? "closed" : "closed early"); })
        .Detach();
  }

  // The ASSERT leaves this helper alone, so the calling test goes on even when the video never
  // became ready.
  void StartVideo() {
    ads.Initialize("id", "key", nullptr);
    ads.LoadRewardedVideo("video");
    ASSERT_TRUE(app.StepUntil([&] { return ads.IsRewardedVideoReady("video"); }));
    ads.ShowRewardedVideo("video");
    app.Step(2);
  }

  void Tap(Vector2 position) {
    Input::Get().FeedPointer(position, true);
    Input::Get().FeedPointer(position, false);
    app.Step(2);
  }

  // Declared before app and so destroyed after it, because the handlers that write here may still
  // be called while the application ends.
  std::vector<std::string> reports;
  HeadlessApp app;
  Advertising& ads = Advertising::Get();
};

TEST_F(Ads, ThreeSecondsOfWatchingEarnTheReward) {
  StartVideo();
  app.StepSeconds(2.8);
  // The second without focus must not count as watching: with it 3.8 seconds would have passed,
  // yet no reward has come. The later 0.3 brings the watched time to 3.1.
  app->SetFocused(false);
  app.StepSeconds(1);
  app->SetFocused(true);
  EXPECT_TRUE(app->IsPaused());
  EXPECT_THAT(reports, ElementsAre("started"));

  app.StepSeconds(0.3);
  EXPECT_FALSE(app->IsPaused());
  EXPECT_FALSE(ads.IsRewardedVideoReady("video"));
  EXPECT_THAT(reports, ElementsAre("started", "rewarded", "ended", "closed"));
}

TEST_F(Ads, ClosingEarlyForfeitsTheReward) {
  StartVideo();
  Tap({270, 550});
  Tap({460, 920});
  EXPECT_FALSE(app->IsPaused());
  // Longer than the three seconds that earn a reward, so a video still running after its closing
  // would add events.
  app.StepSeconds(4);
  EXPECT_THAT(reports, ElementsAre("started", "clicked", "closed early"));
}

TEST_F(Ads, NothingLoadsOrPlaysBeforeASuccessfulStart) {
  ads.Initialize("id", "", [this](const auto& failure) { reports.push_back(failure ? "start failed" : "running"); });
  ads.LoadRewardedVideo("video");
  ads.ShowRewardedVideo("video");
  // Failures wait for the next step, so no handler runs inside the call that caused it; they then
  // arrive in the order of the calls.
  EXPECT_THAT(reports, ElementsAre());
  app.Step();
  EXPECT_THAT(reports, ElementsAre("start failed", "load failed", "play failed"));
  EXPECT_FALSE(app->IsPaused());
}

}  // namespace
}  // namespace pulselane
