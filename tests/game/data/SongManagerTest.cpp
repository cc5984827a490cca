/*
 * Plays the game against a web server of its own to check how the song list is refreshed and
 * cached, how preinstalled files reach the data folder, and how songs are downloaded. The fixture
 * points the game at `/list` before it starts; a good answer replaces both the catalogue and
 * `songlist.json`, and a later start without an answer falls back on that file. The data folder
 * outlasts restarts, so a second start within a test shows what the first one stored. Requests
 * progress while the test steps frames, so their results must be awaited before files are
 * compared.
 */
#include <functional>

#include <fmt/format.h>

#include "base/files/Files.h"
#include "engine/host/Clock.h"
#include "game/data/songs/SongManager.h"
#include "game/data/tables/Tables.h"
#include "game/play/lanes/TrackContentFactory.h"
#include "tests/game/GameTest.h"
#include "tests/support/LoopbackServer.h"

namespace pulselane {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::SizeIs;

/// The game with a song list on a web server: song 1 as it is preinstalled, and song 20, "Remote".
class SongManagerTest : public GameTest {
 protected:
  // The server is a member of this class, so it already runs when the body asks it for an address.
  SongManagerTest() { options_.SongList = server_.Serve("/list", List()); }

  // The additional records go between the two songs, so each of them must end with a comma. Song
  // 20 takes its audio, chart and cover from the server, which answers for them only as far as a
  // test has served them.
  std::string List(std::string_view moreRecords = "") const {
    return fmt::format(R"([{{"ID": 1, "SongName": "Daybreak", "Lock": true}}, {1}
      {{"ID": 20, "SongName": "Remote", "SongPath": "{0}audio", "MapPath": "{0}chart", "Cover": "{0}cover"}}])",
                       server_.Url("/"), moreRecords);
  }

  std::string CachedList() const { return ReadFile(DataFile("songlist.json")); }

  LoopbackServer server_;
};

TEST_F(SongManagerTest, AFreshListReplacesTheCatalogueAndTheCacheAndBringsItsCovers) {
  server_.Serve("/cover", "picture");
  Start();
  std::vector<int> changed;
  // No frame has run since Start(), so the listener misses no change.
  const auto listening = SongData::DataChangedById().Add([&](int id) { changed.push_back(id); });
  AwaitHint();

  EXPECT_THAT(SongData::SongIds(), ElementsAre(1, 20));
  // The cache holds the text just as it was served.
  EXPECT_EQ(CachedList(), List());
  EXPECT_EQ(ReadFile(DataFile("songs/Remote.png")), "picture");
  EXPECT_EQ(std::ranges::count(changed, 20), 2) << "once for the record and once for the cover";

  StartToHint();
  // The second start reads the same list but finds the cover in the data folder, so it does not
  // ask for it again.
  EXPECT_EQ(server_.RequestCount("/cover"), 1);
  EXPECT_THAT(log_.Errors(), IsEmpty());
}

TEST_F(SongManagerTest, ABadAnswerLeavesTheCatalogueAndTheCachedListAsTheyWere) {
  // This start caches the good list that all the cases below must leave alone.
  StartToHint();
  const struct {
    std::string Address;
    bool IsError;  ///< Or a warning, for an answer that came but holds no usable record.
  } cases[] = {{server_.Serve("/page", "<html>Sign in to this network</html>"), false},
               {server_.Serve("/empty", "[]"), false},
               {server_.Serve("/none", "{}"), false},
               {server_.Serve("/marked", "\xEF\xBB\xBF{}"), false},
               {server_.Serve("/strings", R"([{"ID": "1", "SongName": "Daybreak"}])"), false},
               {server_.Serve("/error", "[]", 500), true},
               {server_.CutOff("/cut", List()), true},
               {LoopbackServer::RefusedUrl(), true}};
  // Each address is met by two starts: the first shows that the bad answer did not reach the
  // catalogue, the second that it did not spoil the cache from which the catalogue is then filled.
  // Song 20 is the proof in both, since only the good list has it.
  for (const auto& [address, isError] : cases) {
    options_.SongList = address;
    StartToHint();
    EXPECT_THAT(SongData::SongIds(), ElementsAre(1, 20)) << address;
    EXPECT_EQ(CachedList(), List()) << address;
    EXPECT_EQ(State("errors").AsInt(), isError ? 1 : 0) << address;
    EXPECT_GE(log_.Count(address), 1) << address << ": the message names the address";
    EXPECT_THAT(ListFolder(options_.DataFolder).Files, SizeIs(3)) << "the list, the store and its copy";
    Quit();
    StartToMenu();
    EXPECT_THAT(SongData::SongIds(), ElementsAre(1, 20)) << address << ": the next start has the same";
  }
}

TEST_F(SongManagerTest, AListFromTheWebCannotNameLocalFilesEvenThroughTheCache) {
  server_.Serve("/list", List(R"({"ID": 9, "SongName": "Leak", "Cover": "/etc/passwd"},)"));
  StartToHint();
  // With no answer from the web, the catalogue of this start comes from the cache, where song 9
  // would show if its record had been stored and read back.
  options_.SongList = LoopbackServer::RefusedUrl();
  StartToHint();

  EXPECT_THAT(SongData::SongIds(), ElementsAre(1, 20));
  EXPECT_FALSE(FileExists(DataFile("songs/Leak.png")));
}

TEST_F(SongManagerTest, ASlowListHoldsNothingUpAndServesTheNextStart) {
  server_.Stall("/list", List());
  Start();
  Await([&] { return !State("run").IsNull(); }, "the run");
  const auto shipped = SongData::SongIds();
  // For one frame game time runs a hundred times as fast, so a long wait for the list passes at
  // once. An answer that comes after it must not change the catalogue of the running game, and
  // goes only to the cache for the next start.
  Clock::SetTimeScale(100);
  game_->Step(1, 50);
  Clock::SetTimeScale(1);
  game_->Step(2);
  server_.Resume();
  AwaitIdle();

  EXPECT_EQ(SongData::SongIds(), shipped);
  EXPECT_EQ(CachedList(), List());
}

TEST_F(SongManagerTest, PreinstalledFilesAreCopiedAgainOnlyWithAnUnusableCache) {
  StartToHint();
  const auto chart = DataFile("songs/NightdriveHardMap.json");
  RemovePath(chart);
  StartToHint();
  // The cached list is usable, so the start takes the copying as done and does not miss the chart.
  EXPECT_FALSE(FileExists(chart));

  for (const bool isMissing : {true, false}) {
    Quit();
    RemovePath(chart);
    // The replacement is JSON that breaks off. Either way the list is unusable, and the whole copy
    // is made again, the chart included.
    isMissing ? RemovePath(DataFile("songlist.json")) : ReplaceFile(DataFile("songlist.json"), "[{\"ID\": 1,");
    StartToHint();
    EXPECT_EQ(State("errors").AsInt(), isMissing ? 0 : 1) << "a missing list is what a cut-short first start leaves";
    EXPECT_TRUE(FileExists(chart));
    EXPECT_THAT(SongData::SongIds(), ElementsAre(1, 20)) << "the refresh still runs";
  }
}

TEST_F(SongManagerTest, ACopyListEntryThatIsUnsafeOrMissingIsSkipped) {
  const auto streaming = folder_ / "streaming";
  // The bar separates the entries. The empty one between the two bars is passed over without an
  // error, so only two errors are expected.
  ReplaceFile(streaming / "CopyPersistentList", "../outside||missing|songlist.json");
  // This makes the source of "../outside" exist, seen from CopyPersistentNine, so that it is the
  // check of the path, and not a missing file, that keeps it out.
  ReplaceFile(streaming / "outside", "text");
  ReplaceFile(streaming / "CopyPersistentNine/songlist.json", R"([{"ID": 1, "SongName": "A"}])");
  // Built by hand instead of with Start(), which has no way to change the application's settings.
  game_.emplace(options_, [&](ApplicationSettings& settings) { settings.StreamingFolder = streaming; });
  Await([&] { return State("domain") == Json("MainScene"); }, "the resource check");

  EXPECT_THAT(log_.Errors(), ElementsAre(HasSubstr("../outside"), HasSubstr("missing")));
  EXPECT_FALSE(FileExists(folder_ / "outside"));
}

TEST_F(SongManagerTest, ASongIsDownloadedOnceAndAgainAfterAFailure) {
  // Needed for the events that are read at the end.
  options_.Phone = true;
  StartToHint();
  // Only the chart can be fetched so far; the missing audio makes the download fail.
  server_.Serve("/chart", "[]");
  const auto failing = SongManager::DownloadSong(20);
  AwaitWindow("Toast");
  EXPECT_EQ(ToastText(), LanguageData::GetStr("download_failed"));
  AwaitIdle();
  EXPECT_TRUE(failing->Exception());
  EXPECT_EQ(SongManager::CheckSongDownloadState(20), DownloadState::NotDownloaded);

  server_.Serve("/audio", "sound");
  const auto download = SongManager::DownloadSong(20);
  // While a download runs, asking again gives the same one and starts nothing.
  EXPECT_EQ(SongManager::DownloadSong(20), download);
  EXPECT_EQ(SongManager::CheckSongDownloadState(20), DownloadState::Downloading);
  Await([&] { return download->IsDone(); }, "the download");
  EXPECT_EQ(ReadFile(DataFile("songs/Remote.mp3")), "sound");
  EXPECT_THAT(SongManager::GetDownloadedSongs(), SizeIs(2));
  EXPECT_TRUE(SongManager::DownloadSong(20)->IsDone());

  // One request for each of the two attempts: the chart of the failed one was not kept, and
  // neither the call during the second attempt nor the one after it asked the server again.
  EXPECT_EQ(server_.RequestCount("/chart"), 2);
  for (const auto event : {"song_load_fail", "song_load_success"}) {
    ASSERT_THAT(Events(event), SizeIs(1)) << event;
    EXPECT_EQ(Events(event)[0].At("attributes").At("song_id").AsString(), "Remote_Easy");
  }
  // An unknown ID gives a download that has failed already, not an exception from the call.
  EXPECT_TRUE(SongManager::DownloadSong(99)->Exception());
}

TEST_F(SongManagerTest, WhatStandsInPlaceOfASongsFileOrWasLeftByACutShortWriteIsCleared) {
  StartToHint();
  Quit();
  server_.Serve("/audio", "sound");
  server_.Serve("/chart", "[]");
  // A folder that is not empty stands where the audio belongs. The download has to move it aside,
  // with its content, before the file can take its name.
  CreateFolder(DataFile("songs/Remote.mp3/inside"));
  // Names as an interrupted write leaves them, for a song, the list and the store's copy. They are
  // planted while no game runs, and the next start has to remove them.
  const auto leftovers = {DataFile("songs/Daybreak.mp3.tmp"), DataFile("songs/Daybreak.mp3.2.tmp"),
                          DataFile("songlist.json.tmp"), DataFile("store.json.last.tmp")};
  for (const auto& leftover : leftovers) ReplaceFile(leftover, "cut short");
  StartToHint();
  for (const auto& leftover : leftovers) EXPECT_FALSE(std::filesystem::exists(leftover)) << leftover;
  const auto download = SongManager::DownloadSong(20);
  Await([&] { return download->IsDone(); }, "the download");
  EXPECT_FALSE(download->Exception());
  EXPECT_EQ(ReadFile(DataFile("songs/Remote.mp3")), "sound");
  EXPECT_TRUE(FolderExists(DataFile("songs/Remote.mp3.damaged/inside")));
  EXPECT_THAT(log_.Warnings(), testing::Contains(HasSubstr("Remote.mp3.damaged")));
}

// A song's chart without its audio, or the other way round, would take room on a small disk for a song that cannot be
// played. A file that lands after the other has failed goes as well.
TEST_F(SongManagerTest, ASongsFilesArriveTogetherOrNotAtAll) {
  const struct {
    const char* Case;
    std::function<void()> Serve;
    bool Late;
  } cases[] = {
      {"no audio", [&] { server_.Serve("/chart", "[]"), server_.Serve("/audio", "", 404); }, false},
      {"no chart", [&] { server_.Serve("/audio", "sound"), server_.Serve("/chart", "", 404); }, false},
      {"audio that lands late", [&] { server_.Stall("/audio", "sound"), server_.Serve("/chart", "", 404); }, true},
  };
  for (const auto& [what, serve, late] : cases) {
    // Starts each case without the audio, so that both files have to be fetched.
    RemovePath(DataFile("songs/Remote.mp3"));
    StartToHint();
    serve();
    const auto download = SongManager::DownloadSong(20);
    Await([&] { return download->IsDone(); }, what);
    EXPECT_TRUE(download->Exception()) << what;
    // The failed chart has already ended the download while the audio is still held back. Now it
    // arrives, and the frames give it time to land and be removed.
    if (late) {
      server_.Resume();
      game_->Step(30, 20);
      AwaitIdle();
    }
    for (const char* file : {"songs/Remote.mp3", "songs/RemoteEasyMap.json"}) {
      EXPECT_FALSE(IsThere(DataFile(file))) << what << ": " << file;
    }
    Quit();
  }
}

// A song that shares its name with one that ships, but not its difficulty, still goes into the data folder: the shipped
// files are never written, and a read-only install can still download it.
TEST_F(SongManagerTest, DownloadsGoToTheDataFolderWhateverShipsUnderTheSameName) {
  // Song 21 shares Daybreak.mp3 with song 1 but has a chart of its own, DaybreakHardMap.json.
  server_.Serve("/list", List(fmt::format(R"({{"ID": 21, "SongName": "Daybreak", "Difficulty": "Hard",
                                              "SongPath": "{0}audio", "MapPath": "{0}chart"}},)",
                                          server_.Url("/"))));
  server_.Serve("/audio", "sound");
  server_.Serve("/chart", "[]");
  StartToHint();
  // Without the copy in the data folder, the audio's path leads to the shipped file, which is just
  // the one that the download must not write to.
  RemovePath(DataFile("songs/Daybreak.mp3"));
  const std::string shipped = SongData::GetById(21)->SongLocalPath();
  ASSERT_FALSE(shipped.starts_with(options_.DataFolder.string())) << "the shipped audio stands in for the missing one";
  // Kept to compare with after the download, as the shipped file has to stay the same to the byte.
  const std::string before = ReadFile(shipped);
  const auto download = SongManager::DownloadSong(21);
  Await([&] { return download->IsDone(); }, "the download");
  EXPECT_FALSE(download->Exception());
  EXPECT_EQ(ReadFile(DataFile("songs/Daybreak.mp3")), "sound");
  EXPECT_EQ(ReadFile(DataFile("songs/DaybreakHardMap.json")), "[]");
  EXPECT_EQ(ReadFile(shipped), before);
  EXPECT_EQ(SongManager::CheckSongDownloadState(21), DownloadState::Downloaded);
}

// A damaged chart is set aside at once, so the path must be the one that was read.
TEST_F(SongManagerTest, ADamagedChartIsNamedAsTheFileThatWasRead) {
  server_.Serve("/list",
                List(fmt::format(R"({{"ID": 22, "SongName": "Daybreak", "MapPath": "{}chart"}},)", server_.Url("/"))));
  StartToHint();
  const auto song = SongData::GetById(22);
  // Taken before the chart is read, because afterwards the file bears another name, with .damaged
  // added.
  const std::string chart = song->MapLocalPath();
  ASSERT_TRUE(chart.starts_with(options_.DataFolder.string()));
  // JSON that breaks off in the middle of a record, so that reading it throws.
  ReplaceFile(chart, "[{\"Time\": ");
  EXPECT_THAT([&] { TrackContentFactory::CreateModel(*song, nullptr, {}); },
              testing::ThrowsMessage<FormatError>(HasSubstr('"' + chart + '"')));
  EXPECT_TRUE(FileExists(chart + ".damaged"));
}

}  // namespace
}  // namespace pulselane
