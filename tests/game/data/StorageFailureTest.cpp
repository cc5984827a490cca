#include <csignal>
#include <functional>
#include <optional>

#include <fmt/format.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "base/crypto/Crypto.h"
#include "base/files/Files.h"
#include "engine/device/KeyValueStore.h"
#include "framework/services/preferences/Encryptor.h"
#include "game/data/UserManager.h"
#include "game/data/songs/SongManager.h"
#include "game/data/tables/Tables.h"
#include "tests/game/GameTest.h"
#include "tests/support/LoopbackServer.h"

namespace pulselane {
namespace {

using testing::Contains;
using testing::HasSubstr;

/// Makes every write to a file beyond `size` bytes fail for as long as it lives, as a full disk does, whoever the user
/// is.
class FullDisk {
 public:
  explicit FullDisk(rlim_t size = 0) {
    getrlimit(RLIMIT_FSIZE, &limit_);
    const rlimit none{size, limit_.rlim_max};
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

// The songs fail to copy where the charts, the covers and the list would not: no song may stand without its audio, and
// nothing that the copy brought may take the room that the profile needs.
TEST_F(StorageFailure, AFirstLaunchOnASmallDiskPlaysTheShippedSongsAndKeepsTheFirstResult) {
  Quit();
  RemovePath(options_.DataFolder);
  CreateFolder(options_.DataFolder);
  {
    const FullDisk small(100000);
    StartToHint();
    EXPECT_EQ(State("run/song").AsInt(), 1);
    for (const auto& file : ListFolder(DataFile("songs")).Files) {
      EXPECT_THAT(file.string(), testing::Not(testing::AnyOf(HasSubstr(".mp3"), HasSubstr(".tmp"))));
    }
    UserManager::Ins()->MusicCurrency.SetValue(12);
    EnterSong(2);
    EXPECT_EQ(State("run/song").AsInt(), 2);
    Quit();
  }
  EXPECT_EQ(log_.Count("Unhandled"), 0);
  StartToHint();
  EXPECT_EQ(State("profile/MusicCurrency").AsInt(), 12);
  EXPECT_EQ(State("run/song").AsInt(), 2) << "from where it ships";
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

/// A value as the profile's store holds it: encrypted, in Base64 and quoted. The key is the running game's.
std::string Encrypted(const IEncryptor& encryptor, std::string_view plain) {
  return '"' + ToBase64(encryptor.Encode(AsBytes(plain))) + '"';
}

/// Gives the stored file with the value of the total of stars replaced by `value`, or given again after it.
std::string WithStars(std::string text, std::string_view value, bool again = false) {
  const auto at = text.find("\"_GLOBAL_.StarCurrency\"");
  const auto end = text.find_first_of(",}", at);
  const std::string member = fmt::format("\"_GLOBAL_.StarCurrency\": {}", value);
  return again ? text.insert(end, ", " + member) : text.replace(at, end - at, member);
}

// The profile's room comes first: on a disk that has too little left, or under a limit of the file size, a song is
// not even begun, and the toast blames the storage rather than the network.
TEST_F(StorageFailure, ASongIsNotBegunWhereItWouldTakeTheProfilesRoom) {
  LoopbackServer server;
  options_.SongList = server.Serve(
      "/list",
      fmt::format(R"([{{"ID": 1, "SongName": "Daybreak"}}, {{"ID": 20, "SongName": "Remote", "SongPath": "{0}audio",
                                                          "MapPath": "{0}chart"}}])",
                  server.Url("/")));
  server.Serve("/chart", "[]");
  server.Serve("/audio", std::string(200000, 's'));
  StartToHint();
  {
    const FullDisk full(100000);
    const auto download = SongManager::DownloadSong(20);
    AwaitWindow("Toast");
    EXPECT_EQ(ToastText(), LanguageData::GetStr("storage_failed"));
    AwaitIdle();
    EXPECT_TRUE(download->Exception());
    Quit();
  }
  EXPECT_EQ(server.RequestCount("/chart") + server.RequestCount("/audio"), 0);
  EXPECT_THAT(ListFolder(DataFile("songs")).Files, testing::Not(testing::Contains(DataFile("songs/Remote.mp3"))));
  EXPECT_FALSE(IsThere(DataFile("songs/RemoteEasyMap.json")));
}

// A value that is damaged in the file alone comes back from the last good copy; one that the copy lacks too starts from
// its default. Either way the player is told.
TEST_F(StorageFailure, ADamagedStoreCostsOnlyWhatNeitherFileHolds) {
  std::optional<DefaultEncryptor> key;
  const auto Encrypted = [&](std::string_view plain) { return pulselane::Encrypted(*key, plain); };
  const struct {
    const char* Damage;
    std::function<std::string(std::string)> Damaged;
    bool InCopyToo;
    int Stars;
  } cases[] = {
      {"no final brace", [](std::string text) { return text.substr(0, text.rfind('}')); }, false, 2},
      {"a bare number", [](std::string text) { return WithStars(text, "5"); }, false, 2},
      {"a bare number in both", [](std::string text) { return WithStars(text, "5"); }, true, 0},
      {"no ciphertext", [](std::string text) { return WithStars(text, "\"AAAAAAAAAAAAAAAAAAAAAA==\""); }, false, 2},
      {"no ciphertext in both", [](std::string text) { return WithStars(text, "\"AAAAAAAAAAAAAAAAAAAAAA==\""); }, true,
       0},
      {"no Base64", [](std::string text) { return WithStars(text, "\"%%%\""); }, false, 2},
      {"a key twice", [](std::string text) { return WithStars(text, "\"5\"", true); }, false, 2},
      {"garbage", [](std::string) { return std::string("\0\0\0\0"); }, false, 2},
      // Values that decrypt, but to what is no total of stars.
      {"no number", [&](std::string text) { return WithStars(text, Encrypted("2\x01garbage")); }, false, 2},
      {"the wrong type", [&](std::string text) { return WithStars(text, Encrypted(R"({"1": 2})")); }, false, 2},
      {"beyond the int range", [&](std::string text) { return WithStars(text, Encrypted("99999999999")); }, false, 2},
      {"no number in both", [&](std::string text) { return WithStars(text, Encrypted("garbage")); }, true, 0},
  };
  for (const auto& [damage, damaged, inCopyToo, stars] : cases) {
    RemovePath(options_.DataFolder);
    StartToHint();
    UserManager& profile = *UserManager::Ins();
    profile.MusicCurrency.SetValue(40);
    profile.SetStar(1, 2);
    profile.SetScore(1, 250);
    profile.FirstPlaySong.SetValue(false);
    key.emplace();
    Quit();
    for (const auto* name : {KeyValueStore::kFileName.data(), inCopyToo ? KeyValueStore::kCopyName.data() : nullptr}) {
      if (name) ReplaceFile(DataFile(name), damaged(ReadFile(DataFile(name))));
    }
    StartToHint();
    EXPECT_EQ(State("profile/MusicCurrency").AsInt(), 40) << damage;
    EXPECT_EQ(State("profile/StarCurrency").AsInt(), stars) << damage;
    EXPECT_EQ(State("profile/ScoreDic/1").AsInt(), 250) << damage;
    EXPECT_FALSE(State("profile/FirstPlaySong").AsBool()) << damage;
    AwaitWindow("Toast");
    EXPECT_EQ(ToastText(), LanguageData::GetStr("store_recovered")) << damage;
    StartToHint();
    EXPECT_EQ(State("profile/MusicCurrency").AsInt(), 40) << damage << ": what was recovered is stored again";
    EXPECT_EQ(State("profile/StarCurrency").AsInt(), stars) << damage;
    Quit();
  }
}

// A copy that cannot be read may hold whole the value that proves damaged, so nothing is written over it; the player
// is told why nothing is saved. Only an ordinary user meets a file without rights, so the game runs as one.
TEST_F(StorageFailure, ADamagedValueWhoseCopyCannotBeReadIsNotWrittenOver) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");  // the game runs threads of its own
  StartToHint();
  UserManager::Ins()->MusicCurrency.SetValue(50);
  const std::string garbage = Encrypted(DefaultEncryptor(), "garbage");
  Quit();
  const auto copy = DataFile(KeyValueStore::kCopyName);
  const std::string kept = ReadFile(copy);
  const auto store = DataFile(KeyValueStore::kFileName);
  const std::string text = ReadFile(store);
  const auto at = text.find("\"_GLOBAL_.MusicCurrency\"");
  const auto end = text.find_first_of(",}", at);
  ReplaceFile(store, text.substr(0, at) + "\"_GLOBAL_.MusicCurrency\": " + garbage + text.substr(end));
  ::chmod(copy.c_str(), 0);
  const auto play = [&] {
    StartToHint();
    AwaitWindow("Toast");
    const bool told = ToastText() == LanguageData::GetStr("store_unreadable");
    UserManager::Ins()->AddCoins(20);
    Quit();
    return told;
  };
  if (::geteuid() == 0) {
    constexpr uid_t kNobody = 65534;
    for (const auto& path : {options_.DataFolder.parent_path(), options_.DataFolder, store, copy}) {
      ::chown(path.c_str(), kNobody, kNobody);
    }
    for (const auto& entry : std::filesystem::recursive_directory_iterator(options_.DataFolder)) {
      ::chown(entry.path().c_str(), kNobody, kNobody);
    }
    EXPECT_EXIT(
        {
          if (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) std::exit(2);
          std::exit(play() ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
  } else {
    EXPECT_TRUE(play());
  }
  ::chmod(copy.c_str(), 0600);
  EXPECT_EQ(ReadFile(copy), kept);
  StartToHint();
  EXPECT_EQ(State("profile/MusicCurrency").AsInt(), 50) << "the coins come back once the copy can be read";
}

// The profile is played from the copy, nothing is written over the odd file, and the toast says why nothing is saved.
TEST_F(StorageFailure, AStoreThatIsNoFileCostsNothingAndIsNamed) {
  StartToHint();
  UserManager::Ins()->MusicCurrency.SetValue(40);
  Quit();
  const auto store = DataFile(KeyValueStore::kFileName);
  RemovePath(store);
  CreateFolder(store);
  StartToHint();
  EXPECT_EQ(State("profile/MusicCurrency").AsInt(), 40);
  AwaitWindow("Toast");
  EXPECT_EQ(ToastText(), LanguageData::GetStr("store_unreadable"));
  UserManager::Ins()->MusicCurrency.SetValue(41);
  game_->Step(60, 100);
  AwaitIdle();
  EXPECT_FALSE(IsOpen("Toast")) << "told once";
  Quit();
  EXPECT_TRUE(FolderExists(store));
  RemovePath(store);
  StartToHint();
  EXPECT_EQ(State("profile/MusicCurrency").AsInt(), 40);
}

}  // namespace
}  // namespace pulselane
