/*
 * Runs the built programs through the shell and judges them by exit code, standard output, log and
 * the files they leave. Each test has a temporary folder as working directory, so relative paths
 * in a command line lead there and repeated runs find what earlier ones stored. Bad command lines
 * and song lists must end with code 2 and a message that names the cause. The playtest program is
 * driven by commands on its input and gives one line of JSON for each, which lets tests look into
 * a running game.
 */
#include <cstdlib>
#include <functional>
#include <map>

#include <fmt/format.h>
#include <sys/wait.h>

#include "base/files/Files.h"
#include "base/json/Json.h"
#include "base/text/Strings.h"
#include "game/data/FileSizeLimits.h"
#include "tests/game/GameTest.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/ScopedVariable.h"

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

  // The command line goes to the shell as it stands, so quotes in it work and can pass an empty
  // argument. The files "in", "out" and "log" are written anew by each run, so an outcome has to
  // carry their contents.
  Outcome Run(std::string_view commandLine, std::string_view input = "") {
    ReplaceFile(folder_ / "in", input);
    const std::string script = fmt::format("cd '{}' && '{}'/{} <in >out 2>log", folder_.Path().string(),
                                           ExecutableFolder().string(), commandLine);
    const int status = std::system(script.c_str());
    // The exit code is -1 when the shell did not end normally, which none of the expected codes
    // matches.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadFile(folder_ / "out"), ReadFile(folder_ / "log")};
  }

  /// The state of a playtest that has had ample frames to reach the start hint, and to finish its requests.
  Json StateAfterStart(const std::string& options) {
    // The data folder keeps its name, so a second call within a test is a second start on the same
    // profile.
    const Outcome outcome = Run("playtest --data-dir data " + options, "step 1200\nstate\n");
    EXPECT_EQ(outcome.ExitCode, 0) << outcome.Log;
    const auto answers = Split(outcome.Output, '\n', EmptyPieces::Drop);
    EXPECT_EQ(answers.size(), 2u) << outcome.Output;
    // The first answer belongs to "step" and the second to "state"; at() throws if the program
    // ended before giving it.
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
  // The pattern has to match the whole output, so an extra line would fail it.
  EXPECT_THAT(version.Output, testing::MatchesRegex("pulselane [0-9]+\\.[0-9]+\\.[0-9]+\n"));
}

TEST_F(ProgramsTest, ABadOptionIsNamedAndEndsTheProgram) {
  // Run creates the file "in" before the program starts, which makes it a data folder that is a
  // file, and "in/data" one whose parent is a file. /proc/self exists but takes no new files, so
  // it passes the check for existence and fails the one for writing. "--seed" is an option of the
  // playtest only, and the game refuses it.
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
               {"playtest --data-dir data --seed many", "--seed"},
               {"pulselane --data-dir never --song-list ''", "is empty"}};
  for (const auto& [commandLine, message] : cases) {
    const Outcome outcome = Run(commandLine);
    EXPECT_EQ(outcome.ExitCode, 2) << commandLine;
    EXPECT_THAT(outcome.Log, HasSubstr(message)) << commandLine;
    // The complaint belongs in the log alone, so that a reader of the output never takes it for a
    // result.
    EXPECT_THAT(outcome.Output, IsEmpty()) << commandLine;
  }
  // The last case names a good data folder next to a bad song list: the folder must not be created
  // before the rest of the command line has been checked.
  EXPECT_FALSE(std::filesystem::exists(folder_ / "never")) << "a bad command line leaves nothing behind";
  // The folder that the game takes when none is named is held to the same rule. "in" is a file.
  const ScopedVariable dataHome("XDG_DATA_HOME", (folder_.Path() / "in").c_str());
  const Outcome outcome = Run("pulselane");
  EXPECT_EQ(outcome.ExitCode, 2);
  EXPECT_THAT(outcome.Log,
              HasSubstr("The data folder: " + (folder_.Path() / "in/pulselane").string() + " cannot be created"));
}

// A local list is held to the rules of one from the web, and a fault names the file given.
TEST_F(ProgramsTest, ASongListFileOfNoUseEndsTheProgram) {
  const struct {
    const char* File;
    std::function<void(const std::filesystem::path&)> Make;
    const char* Message;
  } cases[] = {
      {"empty.json", [](const auto& file) { ReplaceFile(file, ""); }, "Invalid JSON"},
      {"none.json", [](const auto& file) { ReplaceFile(file, "[]"); }, "no usable record"},
      {"large.json",
       [](const auto& file) {
         ReplaceFile(file, "[]");
         // One byte over the limit. The file still begins with "[]" and is filled up with zeros,
         // so the expected message about its size shows that this is checked ahead of the
         // contents.
         std::filesystem::resize_file(file, kMaxSongListSize + 1);
       },
       "holds more than"},
      {"folder.json", [](const auto& file) { CreateFolder(file); }, "not a regular file"},
      {"local.json",
       [](const auto& file) { ReplaceFile(file, R"([{"ID": 1, "SongName": "A", "SongPath": "file:///etc/passwd"}])"); },
       "no usable record"},
  };
  // In the last case the only record points to a local file. That makes the record unusable, and
  // with it the list.
  for (const auto& [file, make, message] : cases) {
    make(folder_ / file);
    const Outcome outcome = Run(fmt::format("pulselane --data-dir data --song-list {}", file));
    EXPECT_EQ(outcome.ExitCode, 2) << file;
    EXPECT_THAT(outcome.Log, HasSubstr(message)) << file;
    // The option gives a relative name, but the message has to hold the full path.
    EXPECT_THAT(outcome.Log, HasSubstr((folder_ / file).string())) << file;
  }
}

TEST_F(ProgramsTest, AShippedTableWithAFaultyRecordFailsTheContentCheck) {
  const std::filesystem::path resources = Application::ContentFolder() / "resources";
  // Works on a copy, because the test replaces one of the tables below.
  for (const auto& file : ListFolder(resources).Files) CopyFile(file, folder_ / "tables" / file.filename());
  // Has to pass first, or the failure below could come from a table other than the replaced one.
  EXPECT_EQ(Run("table_check tables").ExitCode, 0) << "the shipped tables pass";
  // The track count is a string where a number belongs. The record is left out, and the check then
  // fails with 1, not with the 2 of a bad command line.
  ReplaceFile(folder_ / "tables/NoteData.json",
              R"({"Five": {"ID": 1, "PathPrefix": "Notes/Five", "TrackCount": "5"}})");
  const Outcome outcome = Run("table_check tables");
  EXPECT_EQ(outcome.ExitCode, 1);
  EXPECT_THAT(outcome.Log, HasSubstr(R"(NoteData.json: record "Five" is left out: "TrackCount" holds a string)"));
}

// The first start sees FirstLogin set and the second sees it cleared, which can only be so if the
// profile was stored in between.
TEST_F(ProgramsTest, WithoutOptionsTheGameNeedsNoNetworkAndKeepsItsProfile) {
  const Json first = StateAfterStart("");
  EXPECT_EQ(first.At("errors").AsInt(), 0);
  EXPECT_EQ(first.At("run").At("hp").AsInt(), 5);
  EXPECT_TRUE(first.At("profile").At("FirstLogin").AsBool());
  // The report of events is written with --phone, as the phone test below shows, and must not
  // appear without options.
  EXPECT_FALSE(FileExists(folder_ / "data/analytics.jsonl"));

  EXPECT_FALSE(StateAfterStart("").At("profile").At("FirstLogin").AsBool());
}

TEST_F(ProgramsTest, TheOptionsReachTheGame) {
  LoopbackServer server;
  // The path in --song-list is relative, and is found because the program runs in this folder.
  ReplaceFile(folder_ / "mine.json", R"([{"ID": 1, "SongName": "Daybreak"}])");

  const Json state = StateAfterStart("--seed 7 --phone --dev --song-list mine.json --tuning-host " + server.Url("/"));
  EXPECT_EQ(state.At("errors").AsInt(), 0);
  // Only the record of the given list is there, so the list replaces the shipped songs and is not
  // added to them.
  EXPECT_EQ(state.At("songs").Write(), "[1]");
  // Shows that the tuning host was asked, and asked once: a repeated request would fail as well.
  EXPECT_EQ(server.RequestCount("/v0/b/pulselane/o/androidlist/v1.0.0/GameConfig.txt"), 1);
  EXPECT_TRUE(FileExists(folder_ / "data/analytics.jsonl"));
}

TEST_F(ProgramsTest, APhoneReportsTheGuideTheWaitsTheScenesAndTheResultsAndAVideoIsNoPause) {
  constexpr char kDone[] = R"({"ok":true})";
  constexpr char kShown[] = R"({"ok":true,"active":true})";
  // Pairs each command with the exact answer it must give. The steps between them are ample frames
  // for loading, for the idle player to die, or for a window to open. The three taps on
  // CloseHintBtn begin the three runs: the first launch, the one after AgainBtn and the one after
  // RestartBtn. The same "pause on" and "pause off" come twice, soon after the video and 60 frames
  // later, and only the second time may they bring up the pause window.
  const std::pair<const char*, const char*> script[] = {
      // The first launch goes straight into the last song, with the guide.
      {"step 600", kDone},
      {"tap Window_Game/Guide/BtnGuide", kDone},
      {"tap Window_Game/HandleHint/CloseHintBtn", kDone},
      // The player does nothing, and dies; declining the revive leads to the result.
      {"step 780", kDone},
      {"tap Window_Resurgence/Bg/BackBtn", kDone},
      {"step 60", kDone},
      {"tap Window_Over/Bg/BottomNode/AgainBtn", kDone},
      {"step 600", kDone},
      {"tap Window_Game/HandleHint/CloseHintBtn", kDone},
      {"step 780", kDone},
      // The video sends the game to the background, and for a second after it, so does the player: no pause.
      {"tap Window_Resurgence/Bg/ContinueBtn", kDone},
      {"step 200", kDone},
      {"get Window_Countdown", kShown},
      {"pause on", kDone},
      {"step 2", kDone},
      {"pause off", kDone},
      {"step 2", kDone},
      {"get Window_Pause", R"({"ok":false,"error":"There is no object Window_Pause."})"},
      {"get Window_Countdown", kShown},
      // Later, the same pauses the run.
      {"step 60", kDone},
      {"pause on", kDone},
      {"step 2", kDone},
      {"pause off", kDone},
      {"step 10", kDone},
      {"get Window_Pause", kShown},
      {"tap Window_Pause/Bg/RestartBtn", kDone},
      {"step 600", kDone},
      {"tap Window_Game/HandleHint/CloseHintBtn", kDone},
      {"step 780", kDone},
      {"tap Window_Resurgence/Bg/BackBtn", kDone},
      {"step 60", kDone},
      {"tap Window_Over/Bg/BottomNode/BackBtn", kDone},
      {"step 60", kDone},
  };
  std::string input;
  for (const auto& [command, answer] : script) input += std::string(command) + "\n";
  const Outcome outcome = Run("playtest --data-dir data --phone", input);
  ASSERT_EQ(outcome.ExitCode, 0) << outcome.Log;
  const auto answers = Split(outcome.Output, '\n', EmptyPieces::Drop);
  // One answer for each command, or the loop below would compare answers with the wrong commands
  // or read past the end of the script.
  ASSERT_EQ(answers.size(), std::size(script)) << outcome.Output;
  for (std::size_t line = 0; line < answers.size(); ++line) {
    EXPECT_EQ(answers[line], script[line].second) << script[line].first << " (command " << line + 1 << ")";
  }

  // Each event's attributes, as "key=value key=value" without "player", which is "1" throughout the first run.
  std::map<std::string, std::vector<std::string>> reported;
  for (const std::string& line : Split(ReadFile(folder_ / "data/analytics.jsonl"), '\n', EmptyPieces::Drop)) {
    const Json record = Json::Parse(line);
    std::string attributes;
    // The attributes are joined in the order in which the object gives them, and the expected
    // strings below rely on it.
    for (const auto& [key, value] : record.At("attributes").AsObject()) {
      if (key == "player") {
        EXPECT_EQ(value.AsString(), "1") << line;
      } else {
        attributes += fmt::format("{}{}={}", attributes.empty() ? "" : " ", key, value.AsString());
      }
    }
    // Reports of one event are kept in the order of the file, so the expected lists also fix their
    // sequence and number.
    reported[record.At("event").AsString()].push_back(attributes);
  }
  // Events that are not listed here are not checked. The three runs give three get_scenes_load and
  // three click_taptoplay, but the guide is shown only in the first. The replay count of 1 in the
  // last report matches the one tap on AgainBtn.
  const struct {
    const char* Event;
    std::vector<std::string> Reports;
  } expected[] = {
      {"show_Guide", {""}},
      {"btn_guide_tap", {""}},
      {"show_prepare", {"scene_id=prepare_1 song_id=Daybreak_Easy", "scene_id=prepare_2 song_id=Daybreak_Easy"}},
      {"get_scenes_load", {"", "", ""}},
      {"click_taptoplay",
       {"scene_id=prepare_1 song_id=Daybreak_Easy", "scene_id=prepare_2 song_id=Daybreak_Easy",
        "scene_id=prepare_3 song_id=Daybreak_Easy"}},
      {"click_Settlement_replay", {"scene_id=over_1 song_id=Daybreak_Easy"}},
      {"show_Ingame", {"scene_id=over_1 song_id=Daybreak_Easy", "scene_id=pause_1 song_id=Daybreak_Easy"}},
      {"click_adrevive_success", {"scene_id=resurgence_2 sond_id=Daybreak_Easy"}},
      {"click_Settlement_home", {"click_Settlement_replay=1 scene_id=over_2"}},
  };
  // An event that was never reported gives an empty list here, and so fails as a mismatch that
  // names the event.
  for (const auto& [event, reports] : expected) EXPECT_EQ(reported[event], reports) << event;
}

}  // namespace
}  // namespace pulselane
