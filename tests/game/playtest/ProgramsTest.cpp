#include <cstdlib>

#include <fmt/format.h>
#include <sys/wait.h>

#include "base/files/Files.h"
#include "base/text/Strings.h"
#include "tests/game/GameTest.h"
#include "tests/support/LoopbackServer.h"

namespace pulselane {
namespace {

using testing::HasSubstr;
using testing::IsEmpty;

/// Runs the built programs as a user would, from a working directory of their own.
class ProgramsTest : public testing::Test {
 protected:
  struct Outcome {
    int ExitCode;
    std::string Output;
    std::string Log;
  };

  Outcome Run(std::string_view commandLine, std::string_view input = "") {
    ReplaceFile(folder_ / "in", input);
    const std::string script = fmt::format("cd '{}' && '{}'/{} <in >out 2>log", folder_.Path().string(),
                                           ExecutableFolder().string(), commandLine);
    const int status = std::system(script.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadFile(folder_ / "out"), ReadFile(folder_ / "log")};
  }

  /// The state of a playtest that has had ample frames to reach the start hint, and to finish its requests.
  Json StateAfterStart(const std::string& options) {
    const Outcome outcome = Run("playtest --data-dir data " + options, "step 1200\nstate\n");
    EXPECT_EQ(outcome.ExitCode, 0) << outcome.Log;
    const auto answers = Split(outcome.Output, '\n', EmptyPieces::Drop);
    EXPECT_EQ(answers.size(), 2u) << outcome.Output;
    return Json::Parse(answers.at(1));
  }

  TemporaryFolder folder_;
};

TEST_F(ProgramsTest, HelpNamesEveryOptionAndVersionTheVersion) {
  const Outcome help = Run("pulselane --help");
  EXPECT_EQ(help.ExitCode, 0);
  for (const auto option : {"--version", "--data-dir", "--song-list", "--tuning-host", "--phone", "--dev"}) {
    EXPECT_THAT(help.Output, HasSubstr(option));
  }
  const Outcome version = Run("pulselane --version");
  EXPECT_EQ(version.ExitCode, 0);
  EXPECT_THAT(version.Output, testing::MatchesRegex("pulselane [0-9]+\\.[0-9]+\\.[0-9]+\n"));
}

TEST_F(ProgramsTest, ABadOptionIsNamedAndEndsTheProgram) {
  const struct {
    const char* CommandLine;
    const char* Message;
  } cases[] = {{"pulselane --turbo", "--turbo"},
               {"pulselane --seed 1", "--seed"},
               {"pulselane --song-list", "--song-list"},
               {"pulselane --data-dir in", "is a file"},
               {"pulselane --tuning-host example.org", "http://"},
               {"pulselane --tuning-host http://:8080", "names no host"},
               {"pulselane --data-dir in/data", "cannot be created"},
               {"pulselane --data-dir /proc/pulselane", "cannot be created"},
               {"pulselane --data-dir /proc/self", "cannot be written"},
               {"pulselane --song-list ''", "is empty"},
               {"pulselane --song-list 'not a url'", "neither a file nor"},
               {"pulselane --song-list ftp://example.org/list", "neither a file nor"},
               {"pulselane --song-list http://", "names no host"},
               {"pulselane --song-list http://127.0.0.1:99999/list", "names no valid port"},
               {"playtest --data-dir /proc/self", "cannot be written"},
               {"playtest", "--data-dir"},
               {"playtest --data-dir data --seed many", "--seed"}};
  for (const auto& [commandLine, message] : cases) {
    const Outcome outcome = Run(commandLine);
    EXPECT_EQ(outcome.ExitCode, 2) << commandLine;
    EXPECT_THAT(outcome.Log, HasSubstr(message)) << commandLine;
    EXPECT_THAT(outcome.Output, IsEmpty()) << commandLine;
  }
}

TEST_F(ProgramsTest, AShippedTableWithAFaultyRecordFailsTheContentCheck) {
  const std::filesystem::path resources = Application::ContentFolder() / "resources";
  for (const auto& file : ListFolder(resources).Files) CopyFile(file, folder_ / "tables" / file.filename());
  EXPECT_EQ(Run("table_check tables").ExitCode, 0) << "the shipped tables pass";
  ReplaceFile(folder_ / "tables/NoteData.json",
              R"({"Five": {"ID": 1, "PathPrefix": "Notes/Five", "TrackCount": "5"}})");
  const Outcome outcome = Run("table_check tables");
  EXPECT_EQ(outcome.ExitCode, 1);
  EXPECT_THAT(outcome.Log, HasSubstr(R"(NoteData.json: record "Five" is left out: "TrackCount" holds a string)"));
}

TEST_F(ProgramsTest, WithoutOptionsTheGameNeedsNoNetworkAndKeepsItsProfile) {
  const Json first = StateAfterStart("");
  EXPECT_EQ(first.At("errors").AsInt(), 0);
  EXPECT_EQ(first.At("run").At("hp").AsInt(), 5);
  EXPECT_TRUE(first.At("profile").At("FirstLogin").AsBool());
  EXPECT_FALSE(FileExists(folder_ / "data/analytics.jsonl"));

  EXPECT_FALSE(StateAfterStart("").At("profile").At("FirstLogin").AsBool());
}

TEST_F(ProgramsTest, TheOptionsReachTheGame) {
  LoopbackServer server;
  ReplaceFile(folder_ / "mine.json", R"([{"ID": 1, "SongName": "Daybreak"}])");

  const Json state = StateAfterStart("--seed 7 --phone --dev --song-list mine.json --tuning-host " + server.Url("/"));
  EXPECT_EQ(state.At("errors").AsInt(), 0);
  EXPECT_EQ(state.At("songs").Write(), "[1]");
  EXPECT_EQ(server.RequestCount("/v0/b/pulselane/o/androidlist/v1.0.0/GameConfig.txt"), 1);
  EXPECT_TRUE(FileExists(folder_ / "data/analytics.jsonl"));
}

}  // namespace
}  // namespace pulselane
