#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <set>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "base/files/Files.h"
#include "base/files/TemporaryFolder.h"
#include "base/json/Json.h"
#include "base/text/Numbers.h"
#include "tests/game/GameTest.h"
#include "tests/support/LoopbackServer.h"

extern char** environ;

namespace pulselane {
namespace {

using testing::IsEmpty;

/// The playtest program on a data folder, fed a script, and killed with SIGKILL once it has given a number of answers.
/// The answers come through a pipe, so the kill falls wherever the program happens to be in the command that follows.
class Playtest {
 public:
  struct Outcome {
    std::vector<Json> Answers;
    bool Killed = false;
    int ExitCode = -1;
  };

  static Outcome Run(const std::vector<std::string>& arguments, const std::filesystem::path& script,
                     const std::filesystem::path& log, std::optional<std::size_t> killAfter) {
    int pipe[2];
    if (::pipe2(pipe, O_CLOEXEC) != 0) throw IoError("No pipe for the playtest.");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, script.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, pipe[1], 1);
    posix_spawn_file_actions_addopen(&actions, 2, log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    const std::string program = (ExecutableFolder() / "playtest").string();
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    pid_t child = 0;
    const int failure = posix_spawn(&child, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipe[1]);
    if (failure != 0) {
      ::close(pipe[0]);
      throw IoError("The playtest cannot be started.");
    }

    Outcome outcome;
    FILE* answers = ::fdopen(pipe[0], "r");
    char* line = nullptr;
    std::size_t capacity = 0;
    while (::getline(&line, &capacity, answers) > 0) {
      if (outcome.Killed) continue;  // what was under way when the signal came
      outcome.Answers.push_back(Json::Parse(line));
      if (killAfter && outcome.Answers.size() == *killAfter) outcome.Killed = ::kill(child, SIGKILL) == 0;
    }
    std::free(line);
    std::fclose(answers);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (WIFEXITED(status)) outcome.ExitCode = WEXITSTATUS(status);
    return outcome;
  }
};

/// Kills the game at random moments of a first launch, of a run that ends in its result and of a song's download from
/// a slow server, and starts it again each time on what the kill left. The next start has to reach a song without an
/// error, and the profile it finds has to be one that the killed game really had: one that it showed after a frame, or
/// what the frame that the kill cut short would have shown, since the store writes what each frame has finished. A kill
/// never costs coins, stars or scores that an earlier start had already found stored.
class KillTest : public testing::Test {
 protected:
  static constexpr int kLaunchFrames = 240;
  static constexpr int kRunFrames = 1500;
  static constexpr int kDownloadFrames = 150;

  KillTest() {
    // The shipped songs as a server lists them, and two more that only it has.
    const Json shipped = Json::Parse(ReadFile(Application::ContentFolder() / "streaming/CopyPersistent/songlist.json"));
    Json songs = Json::Array();
    for (int id = 1; id <= 5; ++id) {
      Json song = id <= 3 ? shipped.AsArray().at(static_cast<std::size_t>(id - 1))
                          : Json::Object{{"ID", id}, {"SongName", fmt::format("Far {}", id)}, {"Difficulty", "Easy"}};
      for (const auto& [member, file] :
           {std::pair{"SongPath", "audio.mp3"}, {"MapPath", "chart.json"}, {"Cover", "cover.png"}}) {
        const std::string path = fmt::format("/{}-{}", id, file);
        // The songs of the server borrow a chart of five lanes.
        const int source = id > 3 && std::string_view(file) == "chart.json" ? 1 : id;
        std::string content =
            ReadFile(Application::ContentFolder() / fmt::format("streaming/Catalogue/{}-{}", source, file));
        song.Set(member, id <= 3 ? server_.Serve(path, std::move(content))
                                 : server_.Trickle(path, std::move(content),
                                                   std::string_view(file) == "audio.mp3" ? 4 << 10 : 1 << 10));
      }
      songs.Append(std::move(song));
    }
    listUrl_ = server_.Serve("/list", songs.Write());

    // One script serves every stage: commands that do not apply where the game stands are refused, and change nothing.
    std::string session;
    const auto frames = [&](int count) {
      for (int frame = 0; frame < count; ++frame) session += "step 1\nstate\n";
    };
    const auto command = [&](std::string_view line) { session += fmt::format("{}\n", line); };
    frames(kLaunchFrames);
    stageEnds_.push_back(Lines(session));
    command("tap Window_Game/Guide/BtnGuide");
    command("step 40");
    command("tap Window_Game/HandleHint/CloseHintBtn");
    frames(kRunFrames);
    command("tap Window_Over/Bg/BottomNode/BackBtn");
    frames(20);
    stageEnds_.push_back(Lines(session));
    command("tap Window_Main/bottom/MusicContent/MusicNode/Viewport/Content/#3/StartBtn");
    frames(kDownloadFrames);
    command("quit");
    stageEnds_.push_back(Lines(session));
    ReplaceFile(folder_ / "session", session);

    // The next start is watched frame by frame while it loads, and then given ample time to reach a song.
    std::string check;
    for (int frame = 0; frame < kLaunchFrames; ++frame) check += "step 1\nstate\n";
    ReplaceFile(folder_ / "check", check + "step 1200\nstate\nquit\n");
  }

  static std::size_t Lines(const std::string& text) { return static_cast<std::size_t>(std::ranges::count(text, '\n')); }

  std::filesystem::path Data() const { return folder_ / "data"; }

  Playtest::Outcome Launch(const std::filesystem::path& script, std::optional<std::size_t> killAfter) {
    return Playtest::Run({"--data-dir", Data().string(), "--song-list", listUrl_, "--seed", "1"}, script,
                         folder_ / "log", killAfter);
  }

  /// Every profile that the game showed, and the last one.
  void Remember(const Playtest::Outcome& outcome) {
    for (const Json& answer : outcome.Answers) {
      if (!answer.Find("profile")) continue;
      seen_.insert(Comparable(answer.At("profile")));
      lastSeen_ = answer.At("profile");
    }
  }

  /// The profile without the flag that each start sets.
  static std::string Comparable(Json profile) {
    profile.AsObject().erase("FirstLogin");
    return profile.Write();
  }

  /// A profile that was never shown may still be what the frame that the kill cut short left, if that frame ended and
  /// its write went through first: the last profile shown with a new last song, or with the whole award of a result.
  bool FinishesTheLastFrame(const Json& loaded) const {
    if (lastSeen_.IsNull()) return fresh_;
    Json finished = lastSeen_;
    finished.Set("LastSongId", loaded.At("LastSongId"));
    const auto coins = [](const Json& profile) { return profile.At("MusicCurrency").AsInt(); };
    if (coins(loaded) > coins(lastSeen_)) {
      int stars = 0;
      for (const auto& [song, count] : loaded.At("StarDic").AsObject()) stars += count.AsInt();
      if (stars != loaded.At("StarCurrency").AsInt() || loaded.At("ScoreDic").AsObject().empty()) return false;
      for (const char* key : {"MusicCurrency", "StarCurrency", "StarDic", "ScoreDic", "FirstPlaySong"}) {
        finished.Set(key, loaded.At(key));
      }
    }
    return Comparable(finished) == Comparable(loaded);
  }

  /// Starts the game on what the kill left, and tells what is wrong with it.
  std::vector<std::string> CheckNextStart(const std::string& what) {
    std::vector<std::string> faults;
    RemovePath(folder_ / "log");
    const Playtest::Outcome outcome = Launch(folder_ / "check", std::nullopt);
    const auto fault = [&](std::string text) { faults.push_back(fmt::format("after a kill {}: {}", what, text)); };
    if (outcome.ExitCode != 0 || outcome.Answers.empty()) {
      fault(fmt::format("the next start ended with {}", outcome.ExitCode));
      return {faults.front(), ReadFile(folder_ / "log")};
    }
    const Json& last =
        outcome.Answers.back().Find("frame") ? outcome.Answers.back() : outcome.Answers.at(outcome.Answers.size() - 2);
    if (last.At("errors").AsInt() != 0) fault(fmt::format("{} errors at the next start", last.At("errors").AsInt()));
    if (last.At("run").IsNull()) fault("the next start reached no song");

    // The profile as it was loaded, before this start changed anything.
    const Json* loaded = nullptr;
    for (const Json& answer : outcome.Answers) {
      if (answer.Find("domain") && !answer.At("domain").IsNull()) {
        loaded = &answer.At("profile");
        break;
      }
    }
    if (!loaded) {
      fault("the next start reached no domain");
      return {faults.front(), ReadFile(folder_ / "log")};
    }
    if (!seen_.contains(Comparable(*loaded)) && !FinishesTheLastFrame(*loaded)) {
      fault("a profile that the game never had: " + loaded->Write());
    }
    for (const std::string key : {"MusicCurrency", "StarCurrency"}) {
      if (loaded->At(key).AsInt() < stored_.At(key).AsInt()) fault(key + " went back: " + loaded->Write());
    }
    for (const auto& [song, score] : stored_.At("ScoreDic").AsObject()) {
      if (!loaded->At("ScoreDic").Find(song) || loaded->At("ScoreDic").At(song).AsInt() < score.AsInt()) {
        fault("a score went back: " + loaded->Write());
      }
    }
    if (!faults.empty()) faults.push_back(ReadFile(folder_ / "log"));
    stored_ = *loaded;
    Remember(outcome);
    fresh_ = false;
    return faults;
  }

  /// Runs `kills` sessions, each killed at a random answer of one stage, and checks the start after each.
  std::vector<std::string> KillAndRestart(int kills, std::uint64_t seed) {
    std::mt19937_64 random(seed);
    std::vector<std::string> faults;
    for (int kill = 0; kill < kills; ++kill) {
      // Each first launch is on a fresh folder; the run and the download come after it on the same folder.
      const int stage = kill % 3;
      if (stage == 0) Forget();
      if (stage == 2) {
        // The run may have fetched it ahead.
        for (const char* file : {"songs/Far 4.mp3", "songs/Far 4EasyMap.json"}) RemovePath(Data() / file);
      }
      const std::size_t from = stage == 0 ? 1 : stageEnds_[static_cast<std::size_t>(stage) - 1] + 1;
      const std::size_t at =
          std::uniform_int_distribution<std::size_t>(from, stageEnds_[static_cast<std::size_t>(stage)])(random);
      Remember(Launch(folder_ / "session", at));
      const char* names[] = {"in a first launch", "in a run", "in a download"};
      for (std::string& text : CheckNextStart(fmt::format("{} at answer {}", names[stage], at))) {
        faults.push_back(std::move(text));
      }
    }
    return faults;
  }

  void Forget() {
    RemovePath(Data());
    seen_.clear();
    lastSeen_ = Json();
    stored_ = Json::Parse(R"({"MusicCurrency": 0, "StarCurrency": 0, "ScoreDic": {}})");
    fresh_ = true;
  }

  TemporaryFolder folder_;
  LoopbackServer server_;
  std::string listUrl_;
  std::vector<std::size_t> stageEnds_;  ///< The last answer of the launch, of the run, and of the download.
  std::set<std::string> seen_;
  Json lastSeen_;
  Json stored_;
  bool fresh_ = true;
};

int FromEnvironment(const char* name, int fallback) {
  const char* text = std::getenv(name);
  const auto number = text ? TryParseNumber<int>(text) : std::nullopt;
  return number.value_or(fallback);
}

// PULSELANE_KILLS and PULSELANE_KILL_SEED make the long runs before a release.
TEST_F(KillTest, TheNextStartAfterAKillAlwaysWorksAndFindsAProfileThatWasReal) {
  const int kills = FromEnvironment("PULSELANE_KILLS", 6);
  const int seed = FromEnvironment("PULSELANE_KILL_SEED", 1);
  EXPECT_THAT(KillAndRestart(kills, static_cast<std::uint64_t>(seed)), IsEmpty());
}

}  // namespace
}  // namespace pulselane
