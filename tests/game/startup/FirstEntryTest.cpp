/*
 * Changes the saved profile, the song files or the song list between two starts and checks where
 * the second one leads: into the last song, through a download, or to the menu. The data folder
 * outlives a restart, so each test first starts the game to fill it and then starts it again.
 */
#include <fmt/format.h>

#include "base/files/Files.h"
#include "game/data/UserManager.h"
#include "game/data/songs/SongData.h"
#include "game/data/tables/Tables.h"
#include "tests/game/GameTest.h"
#include "tests/support/LoopbackServer.h"

namespace pulselane {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

using FirstEntry = GameTest;

TEST_F(FirstEntry, ALastSongThatHasLeftTheCatalogueOpensTheMenuOnce) {
  StartToHint();
  // No song has this id. The value is saved with the profile, and the next start reads it back.
  UserManager::Ins()->LastSongId.SetValue(999);
  Start();
  AwaitMenu();
  game_->Step(60);
  EXPECT_FALSE(IsOpen("Toast"));
  EXPECT_THAT(log_.Errors(), IsEmpty());
  EXPECT_EQ(log_.Count("999"), 1) << "one warning";
  EXPECT_EQ(State("profile/LastSongId").AsInt(), UserManager::kDefaultLastSongId);

  StartToHint();
  EXPECT_EQ(State("run/song").AsInt(), UserManager::kDefaultLastSongId);
  // The log spans the starts. The count stays at 1 because the first fallback also replaced the id
  // in the profile.
  EXPECT_EQ(log_.Count("999"), 1);
}

TEST_F(FirstEntry, ALastSongThatIsNotOnTheDeviceIsDownloadedUnderTheOverlayAndPlayed) {
  // The chart is missing, the sound is missing, or the chart is a link to a device, which must
  // count as missing too.
  const std::function<void()> takeAway[] = {
      [&] { RemovePath(DataFile("songs/DaybreakEasyMap.json")); },
      [&] { RemovePath(DataFile("songs/Daybreak.mp3")); },
      [&] {
        RemovePath(DataFile("songs/DaybreakEasyMap.json"));
        std::filesystem::create_symlink("/dev/zero", DataFile("songs/DaybreakEasyMap.json"));
      },
  };
  for (const auto& take : takeAway) {
    StartToHint();
    // The files are taken away only after the game has ended, so the next start is the first to
    // notice.
    Quit();
    take();
    Start();
    AwaitWindow("Window_Await");
    AwaitHint();
    EXPECT_EQ(State("run/song").AsInt(), 1);
    EXPECT_THAT(log_.Errors(), IsEmpty());
    EXPECT_FALSE(IsOpen("Toast"));
  }
}

TEST_F(FirstEntry, ALastSongOfAListFromTheWebIsDownloadedOrLeadsToTheMenuWithTheDownloadToast) {
  LoopbackServer server;
  // Doubled braces are literal ones for fmt, and {0} is the address of the local server. At first
  // only the audio of song 1 can be fetched, so its download fails for want of the chart.
  options_.SongList = server.Serve("/list", fmt::format(R"([{{"ID": 1, "SongName": "Remote", "SongPath": "{0}audio",
    "MapPath": "{0}chart", "Cover": "{0}cover"}}, {{"ID": 2, "SongName": "Daybreak"}}])",
                                                        server.Url("/")));
  server.Serve("/audio", ReadFile(Application::ContentFolder() / "streaming/Catalogue/1-audio.mp3"));
  // However soon the list arrives at the first start, the next one finds it cached.
  Start();
  Await([&] { return SongData::SongIds() == std::vector{1, 2}; }, "the list");
  AwaitIdle();
  Start();
  AwaitWindow("Window_Await");
  AwaitMenu();
  EXPECT_EQ(ToastText(), LanguageData::GetStr("download_failed"));
  EXPECT_THAT(SongData::SongIds(), ElementsAre(1, 2));

  // With the chart served the same song can be played. The cover is still not served, so a missing
  // cover does not hold up a run.
  server.Serve("/chart", ReadFile(Application::ContentFolder() / "streaming/Catalogue/1-chart.json"));
  StartToHint();
  EXPECT_EQ(State("run/song").AsInt(), 1);
  EXPECT_TRUE(FileExists(DataFile("songs/RemoteEasyMap.json")));
}

}  // namespace
}  // namespace pulselane
