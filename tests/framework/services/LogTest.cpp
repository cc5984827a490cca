#include <gmock/gmock.h>

#include "base/files/Files.h"
#include "base/text/Strings.h"
#include "framework/services/log/Log.h"
#include "tests/support/HeadlessApp.h"

namespace pulselane {
namespace {

using namespace testing;

std::string SavedText(const HeadlessApp& app) {
  return ReadFile(app->DataFolder() / "DebugerLog" / Log::LogFileName());
}

TEST(Log, ALineIsTheTimeAndEachArgumentWithATab) {
  HeadlessApp app;
  Log::Error("load", 7, nullptr, FormatError("bad"));
  EXPECT_THAT(app.Log.Errors(),
              ElementsAre(MatchesRegex("> [0-9]{2}:[0-9]{2}:[0-9]{2}\\.[0-9]{3} load\t7\t\tFormatError: bad\t")));

  Log::Configure({.EnableTime = false});
  Log::Msg(nullptr, "Song", "Load", {"a"});
  Log::Warning(nullptr, "Song", "", {"b"});
  const Handle<SceneObject> hero = SceneObject::Create("Hero");
  std::vector<const Object*> contexts;
  const Subscription naming = Debug::Listen([&](LogLevel, std::string_view) { contexts.push_back(Debug::Context()); });
  Log::MsgWithGo(true, hero);
  Log::Msg("c");
  EXPECT_THAT(app.Log.Messages(), ElementsAre("> Song::Load()--->a\t", "> True\t", "> c\t"));
  EXPECT_THAT(app.Log.Warnings(), ElementsAre("> b\t"));
  EXPECT_THAT(contexts, ElementsAre(hero.Get(), nullptr));
  EXPECT_EQ(Log::LogFileName(), "");
}

TEST(Log, OnlyErrorsAndAssertsPassTheSwitchAndItEndsWithTheApplication) {
  HeadlessApp app;
  Log::Configure({.EnableLog = false, .EnableSaveToFile = true, .EnableTime = false, .EnableStack = false});
  Log::Msg("message");
  Log::Warning("warning");
  Log::Error("error");
  Log::Assert(true, "held", {});
  Log::Assert(false, "broken", {});
  EXPECT_EQ(SavedText(app), "[E]error\t\n[A]broken\n");
  EXPECT_EQ(app.Log.Count("> "), 1);
  EXPECT_THAT(Log::LogFileName(), MatchesRegex("[0-9]{4}_[0-9]{2}_[0-9]{2}T[0-9]{2}_[0-9]{2}_[0-9]{2}\\.log"));

  app.End();
  EXPECT_TRUE(Log::EnableLog());
}

TEST(Log, AnAssertWithoutFileOutputLeavesNoTraceAndTheFolderIsKnownFromTheStart) {
  HeadlessApp app;
  EXPECT_EQ(Log::Settings().LogFileDir, (app->DataFolder() / "DebugerLog/").string());
  Log::Assert(false, "broken", SceneObject::Create("Context"));
  EXPECT_EQ(app.Log.Count(""), 0);
  EXPECT_EQ(Log::LogFileName(), "");
  EXPECT_FALSE(std::filesystem::exists(app->DataFolder() / "DebugerLog"));
}

TEST(Log, AFolderThatCannotBeMadeIsReportedAndTheNextLineTriesAgain) {
  HeadlessApp app;
  Log::Configure({.EnableSaveToFile = true, .LogFileDir = "/dev/null/logs/"});
  Log::Msg("lost");
  EXPECT_THAT(app.Log.Errors(), ElementsAre(StartsWith("Debugger::CheckLogFileDir() ")));
  Log::Warning("kept");
  EXPECT_THAT(SavedText(app), AllOf(StartsWith("[W]"), HasSubstr("kept\t\n  at "), Not(HasSubstr("lost"))));
}

TEST(Log, LinesOfSeveralThreadsStayWholeInOneFile) {
  HeadlessApp app;
  Log::Configure({.EnableSaveToFile = true, .EnableTime = false, .EnableStack = false});
  {
    std::vector<std::jthread> threads;
    for (int thread = 0; thread < 8; ++thread) {
      threads.emplace_back([] {
        for (int line = 0; line < 50; ++line) Log::Msg("one", "two");
      });
    }
  }
  EXPECT_THAT(Split(SavedText(app), '\n', EmptyPieces::Drop), AllOf(SizeIs(400), Each("[M]one\ttwo\t")));
}

}  // namespace
}  // namespace pulselane
