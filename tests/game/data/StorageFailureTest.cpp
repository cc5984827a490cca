#include <csignal>
#include <functional>
#include <optional>

#include <fmt/format.h>
#include <sys/resource.h>

#include "base/files/Files.h"
#include "engine/device/KeyValueStore.h"
#include "game/data/UserManager.h"
#include "game/data/songs/SongManager.h"
#include "game/data/tables/Tables.h"
#include "tests/game/GameTest.h"
#include "tests/support/LoopbackServer.h"

namespace pulselane {
namespace {

using testing::Contains;
using testing::HasSubstr;

/// Makes every write to a file fail for as long as it lives, as a full disk does, whoever the user is.
class FullDisk {
 public:
  FullDisk() {
    getrlimit(RLIMIT_FSIZE, &limit_);
    const rlimit none{0, limit_.rlim_max};
    setrlimit(RLIMIT_FSIZE, &none);
  }
  ~FullDisk() {
    setrlimit(RLIMIT_FSIZE, &limit_);
    std::signal(SIGXFSZ, handler_);
  }

 private:
  void (*handler_)(int) = std::signal(SIGXFSZ, SIG_IGN);
  rlimit limit_{};
};

using StorageFailure = GameTest;

TEST_F(StorageFailure, AChangeThatCannotBeSavedIsToldOnceAndWhatWasStoredStays) {
  options_.Phone = true;
  StartToHint();
  UserManager::Ins()->MusicCurrency.SetValue(7);
  StartToMenu();
  {
    const FullDisk full;
    UserManager::Ins()->MusicCurrency.SetValue(8);
    AwaitWindow("Toast");
    EXPECT_EQ(ToastText(), LanguageData::GetStr("storage_failed"));
    game_->Step(60, 100);  // beyond the toast, and the store's next try
    AwaitIdle();
    EXPECT_FALSE(IsOpen("Toast"));
    EnterSong(2);
    Quit();
  }
  EXPECT_THAT(log_.Errors(), Contains(HasSubstr("not saved")));
  EXPECT_EQ(log_.Count("Unhandled"), 0);
  StartToHint();
  EXPECT_EQ(State("profile/MusicCurrency").AsInt(), 7);
}

TEST_F(StorageFailure, AFirstLaunchWithNowhereToWritePlaysTheShippedSongsAndBlamesTheStorage) {
  const auto root = options_.DataFolder;
  for (const bool isFull : {false, true}) {
    Quit();
    RemovePath(root);
    std::optional<FullDisk> full;
    if (isFull) {
      CreateFolder(root);
      options_.DataFolder = root;
      full.emplace();
    } else {
      ReplaceFile(root, "a file where a folder should be");
      options_.DataFolder = root / "pulselane";
    }
    StartToHint();
    EXPECT_EQ(State("run/song").AsInt(), 1) << isFull;
    EXPECT_THAT(SongData::SongIds(), testing::SizeIs(testing::Ge(3))) << isFull;
    AwaitWindow("Toast");
    EXPECT_EQ(ToastText(), LanguageData::GetStr("storage_failed")) << isFull;
    EnterSong(2);
    EXPECT_EQ(State("run/song").AsInt(), 2) << isFull;
    Quit();
    EXPECT_EQ(log_.Count("Unhandled"), 0);
  }
}

TEST_F(StorageFailure, ADownloadOrAListThatCannotBeStoredLeavesEveryFileAsItWas) {
  LoopbackServer server;
  const auto list = [&](int id) {
    return fmt::format(R"([{{"ID": 1, "SongName": "Daybreak", "Lock": true}}, {{"ID": {1}, "SongName": "Remote",
      "SongPath": "{0}audio", "MapPath": "{0}chart", "Cover": "{0}cover"}}])",
                       server.Url("/"), id);
  };
  options_.SongList = server.Serve("/list", list(20));
  server.Serve("/audio", "sound");
  server.Serve("/chart", ReadFile(Application::ContentFolder() / "streaming/Catalogue/1-chart.json"));
  StartToHint();
  server.Serve("/list", list(21));
  server.Serve("/cover", "picture");
  Quit();
  const auto stored = [&] {
    std::string files;
    for (const auto& folder : {options_.DataFolder, DataFile("songs")}) {
      for (const auto& file : ListFolder(folder).Files) files += file.string() + ReadFile(file) + '\n';
    }
    return files;
  };
  const std::string before = stored();
  {
    const FullDisk full;
    StartToHint();
    EXPECT_THAT(SongData::SongIds(), testing::ElementsAre(1, 20)) << "the cached list stays in use";
    SongManager::DownloadSong(20);
    AwaitWindow("Toast");
    AwaitIdle();
    EXPECT_EQ(SongManager::CheckSongDownloadState(20), DownloadState::NotDownloaded);
    Quit();
  }
  EXPECT_EQ(stored(), before) << "nothing is lost, replaced or left half written";
  EXPECT_EQ(log_.Count("Unhandled"), 0);
  StartToHint();
  EXPECT_THAT(SongData::SongIds(), testing::ElementsAre(1, 21));
}

TEST_F(StorageFailure, ADamagedStoreCostsOnlyWhatItCannotHold) {
  const struct {
    const char* Damage;
    std::function<std::string(std::string)> Damaged;
    int Stars;
  } cases[] = {
      {"no final brace", [](std::string text) { return text.substr(0, text.rfind('}')); }, 2},
      {"a bare number",
       [](std::string text) {
         const auto at = text.find("\"_GLOBAL_.StarCurrency\"");
         const auto end = text.find_first_of(",}", at);
         return text.replace(at, end - at, "\"_GLOBAL_.StarCurrency\": 5");
       },
       0},
      {"garbage", [](std::string) { return std::string("\0\0\0\0"); }, 2},
  };
  for (const auto& [damage, damaged, stars] : cases) {
    RemovePath(options_.DataFolder);
    StartToHint();
    UserManager& profile = *UserManager::Ins();
    profile.MusicCurrency.SetValue(40);
    profile.SetStar(1, 2);
    profile.SetScore(1, 250);
    profile.FirstPlaySong.SetValue(false);
    Quit();
    const auto store = DataFile(KeyValueStore::kFileName);
    ReplaceFile(store, damaged(ReadFile(store)));
    StartToHint();
    EXPECT_EQ(State("profile/MusicCurrency").AsInt(), 40) << damage;
    EXPECT_EQ(State("profile/StarCurrency").AsInt(), stars) << damage;
    EXPECT_EQ(State("profile/ScoreDic/1").AsInt(), 250) << damage;
    EXPECT_FALSE(State("profile/FirstPlaySong").AsBool()) << damage;
    EXPECT_THAT(log_.Warnings(), Contains(HasSubstr("recovered"))) << damage;
    AwaitWindow("Toast");
    EXPECT_EQ(ToastText(), LanguageData::GetStr("store_recovered")) << damage;
    StartToHint();
    EXPECT_EQ(State("profile/MusicCurrency").AsInt(), 40) << damage << ": what was recovered is stored again";
    Quit();
  }
}

}  // namespace
}  // namespace pulselane
