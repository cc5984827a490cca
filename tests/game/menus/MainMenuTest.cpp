/*
 * Plays the main menu of a whole game against a loopback server whose paths can answer, stall,
 * break off or redirect. The fixture publishes a catalogue before the game starts; a test then
 * arranges the server, starts the game, taps cards by their place and waits for a condition, and
 * compares what the cards show, what is heard, what is logged and what is stored. Places count
 * from 1 as the song IDs do, so the two agree on the tab of all songs but not on a filtered one.
 * Server, options and data folder outlast a restart within a test.
 */
#include <algorithm>
#include <map>

#include "engine/host/Clock.h"
#include "engine/render/pictures/Texture.h"
#include "engine/ui/controls/ScrollView.h"
#include "engine/ui/graphics/Label.h"
#include "engine/ui/graphics/RawImage.h"
#include "framework/Runtime/UI/views/UIManager.h"
#include "game/data/UserManager.h"
#include "game/data/songs/SongManager.h"
#include "game/data/tables/Tables.h"
#include "game/startup/Domains.h"
#include "game/windows/menu/Window_Main.h"
#include "tests/game/menus/MenuTest.h"
#include "tests/support/LoopbackServer.h"

namespace pulselane {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// HasCover knows a loaded cover by this width alone, so the picture shown in its absence must have
// another width.
constexpr int kCoverWidth = 256;

/// The menu over a catalogue from a loopback server: the three preinstalled songs, and further ones to download.
class MainMenu : public MenuTest {
 protected:
  MainMenu() { ServeCatalogue(5); }

  /// Returns the list as the server has it.
  std::string ServeCatalogue(int count) {
    Json::Array songs{Song(1, "Daybreak", "Easy", "Default"), Song(2, "Nightdrive", "Hard", "Hot"),
                      Song(3, "Afterglow", "Hard", "New")};
    songs[1].Set("Lock", true);  // which makes it the song that the first run fetches ahead, in place of a random one
    // The name starts with a tag on purpose: it has to appear on the card as written, and it
    // becomes part of the names of the stored files. A count below 4 adds nothing to the three
    // fixed songs.
    for (int id = 4; id <= count; ++id) songs.push_back(Song(id, fmt::format("<b>Far {}", id), "Extreme", "Default"));
    const std::string list = Json(songs).Write();
    options_.SongList = server_.Serve("/list", list);
    ReplaceFile(DataFile("songlist.json"), Json(songs).Write());  // so that no test depends on when the list arrives
    // Only songs 4 and 5 can be downloaded, however long the list is. Covers are not served here,
    // so a test that wants one has to serve it itself.
    for (const int id : {4, 5}) {
      server_.Serve(fmt::format("/{}/sound", id), SoundOf(id));
      server_.Serve(fmt::format("/{}/chart", id), Shipped("1-chart.json"));
    }
    return list;
  }

  // The addresses follow one pattern, so the sound of song 4 is at "/4/sound", the path under
  // which the tests serve or stall it.
  Json Song(int id, const std::string& name, const char* difficulty, const char* property) const {
    const auto url = [&](const char* file) { return server_.Url(fmt::format("/{}/{}", id, file)); };
    return Json::Object{{"ID", id},
                        {"SongName", name},
                        {"Artist", "By " + name},
                        {"Difficulty", difficulty},
                        {"Property", property},
                        {"SongPath", url("sound")},
                        {"MapPath", url("chart")},
                        {"Cover", url("cover")}};
  }

  static std::string Shipped(std::string_view name) {
    return ReadFile(Application::ContentFolder() / "streaming/Catalogue" / name);
  }

  // Clicks on the view model skip the screen, so they can come several to a frame and are not
  // stopped by an overlay. The window has to be open.
  static Window_MainVM& Menu() { return UIManager::Ins().Get<Window_Main>()->Vm<Window_MainVM>(); }

  /// Opens the menu without waiting for the server.
  void OpenMenuAtOnce() {
    // Returns while downloads may still be running, which the tests with a stalled path depend on.
    DomainManager::Ins().BeginNavTo(DomainEnum::MainScene);
    Await([&] { return IsOpen("Window_Main") && !IsOpen("Window_Await"); }, "the main menu");
    game_->Step(2);
  }

  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    // Counts up until a place has no card, so the result is empty for an empty tab and holds only
    // the cards that have been built.
    for (int place = 1; IsOpen(Card(place, "MusicInfo")); ++place) {
      names.push_back(Text(Card(place, "MusicInfo/MusicName")));
    }
    return names;
  }

  /// The places of the cards that show this part.
  std::vector<int> Showing(std::string_view part) const {
    std::vector<int> places;
    // Two checks with different jobs: the first ends the walk where there is no further card, the
    // second skips a card whose part is there but hidden.
    for (int place = 1; IsOpen(Card(place, part)); ++place) {
      if (IsShown(Card(place, part))) places.push_back(place);
    }
    return places;
  }

  // This tells only what the cards claim, by their pause button. Whether a sound is really playing
  // is what Heard tells, so the tests compare both.
  std::vector<int> Playing() const { return Showing("MusicInfo/HeadIcon/PauseBtn"); }
  // The ring stays on a card during its download too, and goes only when the song is on the
  // device.
  std::vector<int> ToDownload() const { return Showing("MusicInfo/HeadIcon/DownloadProgress"); }

  bool HasCover(int place) const {
    const auto cover = game_->Find(Card(place, "MusicInfo/HeadIcon"))->GetComponent<RawImage>();
    return cover->GetTexture()->Width() == kCoverWidth;
  }

  void TapTab(const std::string& name) { game_->Tap("Window_Main/bottom/MusicContent/TopBtnNode/" + name); }
  void TapPlay(int place) { game_->Tap(Card(place, "MusicInfo/HeadIcon/PlayBtn")); }
  void TapPause(int place) { game_->Tap(Card(place, "MusicInfo/HeadIcon/PauseBtn")); }

  void StartToSilentMenu() {
    StartToMenu();
    // The menu starts a preview by itself. If none is playing, at() throws here instead of letting
    // the test go on with a wrong premise.
    TapPause(Playing().at(0));
  }

  void AwaitDownloadEnd(int songId) {
    Await([&] { return SongManager::CheckSongDownloadState(songId) != DownloadState::Downloading; }, "the download");
    AwaitIdle();
  }

  LoopbackServer server_;
};

TEST_F(MainMenu, ACardShowsItsSong) {
  StartToHint();
  UserManager::Ins()->SetStar(1, 3);
  UserManager::Ins()->SetStar(3, 1);
  DomainManager::Ins().BeginNavTo(DomainEnum::MainScene);
  AwaitMenu();

  EXPECT_THAT(Names(), ElementsAre("Daybreak", "Nightdrive", "Afterglow", "<b>Far 4", "<b>Far 5"));
  EXPECT_EQ(Text(Card(2, "MusicInfo/Singer")), "By Nightdrive");
  for (const char* label : {"MusicInfo/MusicName", "MusicInfo/Singer"}) {
    EXPECT_FALSE(game_->Find(Card(4, label))->GetComponent<RichLabel>()->Style().Tags) << label;
  }
  // The stars add up: three for song 1 light Star1 to Star3 on its card, and one for song 3 lights
  // Star1 only, hence {1, 3}, {1} and {1}.
  const struct {
    const char* part;
    std::vector<int> places;
  } cases[] = {{"MusicInfo/easy", {1}},
               {"MusicInfo/hard", {2, 3}},
               {"MusicInfo/extreme", {4, 5}},
               {"HotMusic", {2}},
               {"NewMusic", {3}},
               {"MusicInfo/HeadIcon/StarBg/Star1", {1, 3}},
               {"MusicInfo/HeadIcon/StarBg/Star2", {1}},
               {"MusicInfo/HeadIcon/StarBg/Star3", {1}},
               {"MusicInfo/HeadIcon/DownloadProgress", {4, 5}}};
  for (const auto& [part, places] : cases) EXPECT_EQ(Showing(part), places) << part;
  EXPECT_THAT(log_.Errors(), IsEmpty());
}

TEST_F(MainMenu, TabsFilterWhenPressedAndTheCollectionIsKept) {
  StartToMenu();
  TapTab("HotBtn");
  EXPECT_THAT(Names(), ElementsAre("Nightdrive"));
  TapTab("MySongsBtn");
  EXPECT_THAT(Names(), IsEmpty());

  TapTab("MoinBtn");
  for (const int place : {4, 1, 3}) game_->Tap(Card(place, "MusicInfo/CollectToggle"));
  TapTab("MySongsBtn");
  // Card 1 of this tab is Daybreak. Taking it out of the collection leaves its card in place until
  // the tab is pressed again, so a card does not vanish under the finger.
  game_->Tap(Card(1, "MusicInfo/CollectToggle"));
  EXPECT_THAT(Names(), ElementsAre("Daybreak", "Afterglow", "<b>Far 4"));
  TapTab("MySongsBtn");
  EXPECT_THAT(Names(), ElementsAre("Afterglow", "<b>Far 4"));

  StartToMenu();
  EXPECT_THAT(Showing("MusicInfo/CollectToggle/Checkmark"), ElementsAre(3, 4));
  // The profile keeps the order of collecting: 4, 1, 3 without 1 is [4,3], whereas the tab lists
  // the songs in the order of the catalogue.
  EXPECT_EQ(State("profile/CollectSongIds").Write(), "[4,3]");
}

TEST_F(MainMenu, PreviewsFollowEachOtherEvenWhenOneSongIsAllThereIs) {
  // Short previews, once the first run, which a sound shorter than its chart could not begin, has been built.
  StartToHint();
  InstallSongs(1);
  DomainManager::Ins().BeginNavTo(DomainEnum::MainScene);
  AwaitMenu();
  std::vector<int> heard;
  Await(
      [&] {
        const int song = Heard();
        // Silence between previews and repeats are passed over, so the wait ends only when three
        // different songs have been heard.
        if (song != kSilence && std::ranges::count(heard, song) == 0) heard.push_back(song);
        return heard.size() == 3;
      },
      "every downloaded song to be previewed");

  // Gone from the data folder, a shipped song would play where it ships.
  for (const char* name : {"songs/Daybreak.mp3", "songs/Afterglow.mp3"}) {
    // A folder under the name of the file keeps the path occupied without being a sound, which
    // leaves song 2 as the only one that can play.
    RemovePath(DataFile(name));
    CreateFolder(DataFile(name));
  }
  for (int pass = 0; pass < 3; ++pass) {
    game_->Step(70);
    Await([&] { return Heard() == 2; }, "the only song to play again", 5);
  }
  EXPECT_THAT(Playing(), ElementsAre(2));
}

TEST_F(MainMenu, APausedPreviewGoesOnWhereItStoppedAndOnlyWhenAskedTo) {
  // The level of this sound gives away its position: it rises by 0.05 a second, from 0 at the
  // start to 0.5 after 10 seconds. The tolerance of 0.02 below therefore stands for 0.4 seconds of
  // sound.
  const auto ramp = [](double time) { return time / 20; };
  server_.Serve("/4/sound", WavFile(MakeWave(20, ramp, 8000)));
  StartToMenu();
  TapPlay(4);
  AwaitDownloadEnd(4);
  game_->Step(240);
  const float level = HeardLevel();

  TapPause(4);
  // A trip to the background and back must not wake a preview that the player has paused.
  for (const bool background : {true, false}) {
    game_->SetPaused(background);
    EXPECT_EQ(Heard(), kSilence);
  }
  // As many frames as were played before the pause. Had the preview run on in silence, the level
  // would now be about twice as high.
  game_->Step(240);
  TapPlay(4);
  game_->Step(3);
  EXPECT_NEAR(HeardLevel(), level, 0.02);

  // The other half of the rule: a preview that was playing when the game went to the background
  // resumes without a tap.
  game_->SetPaused(true);
  EXPECT_EQ(Heard(), kSilence);
  game_->SetPaused(false);
  EXPECT_NE(Heard(), kSilence);
}

TEST_F(MainMenu, OfRequestsThatComeBeforeAClipHasLoadedTheLastHolds) {
  StartToSilentMenu();
  const auto& items = Menu().SoundVms;
  const struct {
    std::vector<int> requests;  // A song's id plays it, and its negative pauses it.
    std::vector<int> playing;
  } cases[] = {{{1, 2}, {2}}, {{3, 1, 3}, {3}}, {{1, -1, 1}, {1}}, {{2, -2}, {}}, {{2}, {2}}};
  for (const auto& [requests, playing] : cases) {
    SCOPED_TRACE(testing::PrintToString(requests));
    // No frame passes between the requests, so the earlier ones are still waiting for their clip
    // when the later ones come. In {3, 1, 3} the last request is for 3, and in {2, -2} it is a
    // pause, which leaves silence. The cast makes both branches void, as the conditional operator
    // requires.
    for (const int id : requests) id > 0 ? void(items[id - 1]->OnPlayClick()) : items[-id - 1]->OnPauseClick();
    AwaitIdle();
    EXPECT_EQ(Playing(), playing);
    EXPECT_EQ(Heard(), playing.empty() ? kSilence : playing[0]);
  }
}

TEST_F(MainMenu, APreviewDownloadsItsSongButYieldsToALaterOne) {
  server_.Stall("/4/sound", SoundOf(4));
  StartToSilentMenu();
  TapPlay(4);
  const auto ring = [&] { return game_->Get(Card(4, "MusicInfo/HeadIcon/DownloadProgress")).At("fill").AsDouble(); };
  // A stalled path sends a part of its body before it waits, so the ring falls below 0.8 but
  // cannot reach 0 until the server resumes.
  Await([&] { return ring() < 0.8; }, "the ring to empty");
  EXPECT_GT(ring(), 0);

  TapPlay(5);
  Await([&] { return Heard() == 5; }, "the later preview");
  server_.Resume();
  // Song 4 arrives after song 5 has begun to play. It counts as downloaded, but its old request
  // must not take the sound over.
  AwaitDownloadEnd(4);
  EXPECT_THAT(ToDownload(), IsEmpty());
  EXPECT_THAT(Playing(), ElementsAre(5));
  EXPECT_EQ(Heard(), 5);
}

TEST_F(MainMenu, ACardFollowsADownloadThatBeganBeforeTheMenu) {
  server_.Stall("/4/sound", SoundOf(4));
  StartToHint();
  // The download starts with no card to watch it, so the card built later has to pick up its state
  // and hear of its end.
  SongManager::DownloadSong(4);
  OpenMenuAtOnce();
  EXPECT_THAT(ToDownload(), ElementsAre(4, 5));
  server_.Resume();
  AwaitDownloadEnd(4);
  EXPECT_THAT(ToDownload(), ElementsAre(5));
}

TEST_F(MainMenu, ADamagedSoundIsNotPassedOffAsPlaying) {
  // The server reports success here, so the damage can only show in the content. The song must
  // still count as not downloaded, or it could never be fetched again.
  server_.Serve("/4/sound", "<html>Sign in to this network</html>");
  StartToMenu();
  TapPlay(4);
  AwaitDownloadEnd(4);
  EXPECT_THAT(Playing(), IsEmpty());
  EXPECT_EQ(Heard(), kSilence);
  EXPECT_EQ(log_.Errors().size(), 1u);
  EXPECT_THAT(ToDownload(), ElementsAre(4, 5));

  TapPlay(2);
  AwaitIdle();
  EXPECT_EQ(Heard(), 2);
}

TEST_F(MainMenu, GarbageFromTheServerSpoilsASongOnlyUntilItsNextDownload) {
  const std::string garbage = "<html>Sign in to this network</html>";
  // Two cases put a web page in place of the chart or the sound. In the third the sound is a real
  // one, but too short for the chart, so it can be decoded and still has to be refused.
  const struct {
    const char* Path;
    const char* File;
    std::string Garbage;
    std::string Body;
  } cases[] = {{"/4/chart", "songs/<b>Far 4ExtremeMap.json", garbage, Shipped("1-chart.json")},
               {"/4/sound", "songs/<b>Far 4.mp3", garbage, SoundOf(4)},
               {"/4/sound", "songs/<b>Far 4.mp3", SoundOf(4, 30), SoundOf(4)}};
  StartToMenu();
  for (const auto& [path, file, spoilt, body] : cases) {
    SCOPED_TRACE(std::string(path) + (spoilt == garbage ? "" : ", shorter than its chart"));
    server_.Serve(path, spoilt);
    // Without its stored copy the file must be fetched again. From the second case on, the song's
    // other file is still there from the case before, so the spoilt one alone decides the outcome.
    RemovePath(DataFile(file));
    game_->Tap(Card(4, "StartBtn"));
    AwaitWindow("Toast");
    Await([&] { return !IsOpen("Toast"); }, "the toast to go");
    EXPECT_THAT(ToDownload(), ElementsAre(4, 5));

    server_.Serve(path, body);
    // The same tap has to work once the server answers properly, which shows that the garbage was
    // not kept as the song's file.
    game_->Tap(Card(4, "StartBtn"));
    AwaitHint();
    EXPECT_EQ(State("run/song").AsInt(), 4);
    OpenMenuAtOnce();
  }
}

TEST_F(MainMenu, StartDownloadsTheSongUnderTheOverlayAndPlaysItOnce) {
  options_.Phone = true;
  server_.Stall("/4/sound", SoundOf(4));
  StartToMenu();
  // Both clicks come before a frame has passed. The second must be ignored: further down the sound
  // has been requested once, and the events hold a single start of this song.
  Menu().SoundVms[3]->OnStartClick();  // a tap that comes before the overlay is up
  Menu().SoundVms[3]->OnStartClick();
  AwaitWindow("Window_Await");
  EXPECT_THROW(game_->Tap(Card(1, "StartBtn")), InvalidOperationError);
  EXPECT_EQ(State("domain").AsString(), "MainScene");

  server_.Resume();
  AwaitHint();
  EXPECT_EQ(State("run/song").AsInt(), 4);
  EXPECT_THAT(Windows(), ElementsAre("Window_Game"));
  EXPECT_EQ(Heard(), kSilence);
  EXPECT_EQ(server_.RequestCount("/4/sound"), 1);

  DomainManager::Ins().BeginNavTo(DomainEnum::MainScene);
  AwaitMenu();
  game_->Tap(Card(2, "StartBtn"));
  // No step lies between the tap and this check, so the change of domain has to begin within the
  // tap itself.
  EXPECT_EQ(State("domain").AsString(), "Game") << "a song on the device needs no wait";
  AwaitHint();

  std::vector<std::string> starts;
  // Runs that were not started from the menu are passed over. Each one kept becomes a line such as
  // "main_2 Nightdrive_Hard", whose number counts the starts from the menu.
  for (const Json& event : Events("show_Ingame")) {
    const Json& attributes = event.At("attributes");
    const std::string scene = attributes.At("scene_id").AsString();
    if (scene.starts_with("main_")) starts.push_back(scene + " " + attributes.At("song_id").AsString());
  }
  EXPECT_THAT(starts, ElementsAre("main_1 <b>Far 4_Extreme", "main_2 Nightdrive_Hard"));
  EXPECT_EQ(Events("gt_btn_play").size(), 2u);
  EXPECT_THAT(log_.Errors(), IsEmpty());
}

TEST_F(MainMenu, AFailedDownloadLeavesTheMenuUsable) {
  // The faults are functions because they share one path, where a later arrangement replaces the
  // earlier one. Each is put in place just before its tap.
  const std::pair<const char*, std::function<void()>> faults[] = {
      {"an error", [&] { server_.Serve("/4/sound", "Busy", 503); }},
      {"cut off", [&] { server_.CutOff("/4/sound", SoundOf(4)); }},
      {"too slow", [&] { server_.Stall("/4/sound", SoundOf(4)); }},
      {"down", [&] { server_.Redirect("/4/sound", LoopbackServer::RefusedUrl()); }}};
  StartToMenu();
  for (const auto& [name, arrange] : faults) {
    SCOPED_TRACE(name);
    arrange();
    game_->Tap(Card(4, "StartBtn"));
    AwaitWindow("Toast");
    Await([&] { return !IsOpen("Toast") && !IsOpen("Window_Await"); }, "the toast and the overlay to go");
    EXPECT_EQ(State("domain").AsString(), "MainScene");
    EXPECT_THAT(ToDownload(), ElementsAre(4, 5));
  }
  // The last fault is still in place, so a preview has to fail with a toast as well, and its card
  // must offer the play button again.
  TapPlay(4);
  AwaitWindow("Toast");
  EXPECT_THAT(Showing("MusicInfo/HeadIcon/PlayBtn"), testing::Contains(4));

  server_.Serve("/4/sound", SoundOf(4));
  game_->Tap(Card(4, "StartBtn"));
  AwaitHint();
  EXPECT_EQ(State("run/song").AsInt(), 4);
}

TEST_F(MainMenu, AServerThatMisbehavesSpoilsNothingStoredAndTheMenuPlaysOn) {
  enum class Fault { Stall, CutOff, Loop, Garbage };
  const std::string tuning = "/v0/b/pulselane/o/androidlist/v1.0.0/GameConfig.txt";
  const struct {
    std::string Path;
    Fault How;
    const char* Told;  ///< a piece of the line that is logged, or the key of the toast
  } cases[] = {
      {"/list", Fault::Loop, "cannot be used"},
      {"/4/chart", Fault::CutOff, "download_failed"},
      {"/4/chart", Fault::Loop, "download_failed"},
      {"/4/sound", Fault::Loop, "download_failed"},
      {tuning, Fault::CutOff, "tuning file"},
      {tuning, Fault::Loop, "tuning file"},
      {tuning, Fault::Garbage, nullptr},
      {tuning, Fault::Stall, "has not come in time"},  // the only stall, as the server's stalls end for good
      {"/4/cover", Fault::CutOff, nullptr},            // a failed cover is left out without a word
      {"/4/cover", Fault::Loop, nullptr},
  };
  // The proper answer for each path, which is put back at the end of its case so that the next one
  // meets a single fault. Building the map also serves the catalogue anew and gives the text of
  // its list.
  const std::map<std::string, std::string> bodies{{"/list", ServeCatalogue(5)},
                                                  {"/4/cover", Shipped("4-cover.png")},
                                                  {"/4/chart", Shipped("1-chart.json")},
                                                  {"/4/sound", SoundOf(4)},
                                                  {tuning, "(Hp:3)"}};
  StartToHint();
  EnterSong(2);  // which each start then leads to: the first song is not tuned
  // Read before there is a tuning host, so this is the value of an untuned run. The four cases
  // that spoil the tuning file must come back to it, and the others must show 3.
  const int defaultHp = State("run/hp").AsInt();
  options_.TuningHost = server_.Url("/");
  server_.Serve(tuning, bodies.at(tuning));
  server_.Serve("/4/cover", bodies.at("/4/cover"));
  StartToHint();
  ASSERT_EQ(State("run/hp").AsInt(), 3) << "the tuning file has to arrive before the run is built";

  // What the data folder holds, with the content of each file, but for the files of song 4. Each case begins without
  // them; the faults strike one, and the others may well arrive.
  const auto song4 = SongData::Require(4);
  const std::filesystem::path song4Files[] = {song4->SongLocalPath(), song4->MapLocalPath(), song4->CoverLocalPath()};
  // Joins path and content of each file into one text, so that a single comparison notices a file
  // that was lost, changed or added.
  const auto stored = [&] {
    std::string files;
    for (const auto& folder : {options_.DataFolder, DataFile("songs")}) {
      for (const auto& file : ListFolder(folder).Files) {
        if (std::ranges::find(song4Files, file) == std::end(song4Files)) files += file.string() + ReadFile(file) + '\n';
      }
    }
    return files;
  };
  // The files that a fault strikes directly. After its case such a file must be absent, since a
  // partial one would pass for a finished download at the next start.
  const std::map<std::string, std::filesystem::path> spoilable{
      {"/4/sound", song4Files[0]}, {"/4/chart", song4Files[1]}, {"/4/cover", song4Files[2]}};
  for (const auto& [path, how, told] : cases) {
    SCOPED_TRACE(path + " " + std::to_string(static_cast<int>(how)));
    // The game has to be closed before files are removed and the snapshot is taken, or it could
    // still write in between. The second snapshot is taken after a Quit for the same reason.
    Quit();
    for (const auto& file : song4Files) RemovePath(file);
    const std::string before = stored();
    const std::string& body = bodies.at(path);
    switch (how) {
      case Fault::Stall: server_.Stall(path, body); break;
      case Fault::CutOff: server_.CutOff(path, body); break;
      case Fault::Loop: server_.Redirect(path, server_.Url(path)); break;
      case Fault::Garbage: server_.Serve(path, "<html>Sign in to this network</html>"); break;
    }
    // The log runs on through the cases, and some share the same text, so only a rise in the count
    // proves that this case was reported.
    const int toldBefore = told ? log_.Count(told) : 0;
    Start();
    if (how == Fault::Stall) {
      // Four steps of 250 ms at a hundredfold speed make 100 seconds of game time. The scale goes
      // back to 1 before the run is awaited.
      Clock::SetTimeScale(100);  // past the wait for the tuning file, in a few frames
      game_->Step(4, 250);
      Clock::SetTimeScale(1);
    }
    AwaitHint();
    EXPECT_EQ(State("run/hp").AsInt(), path == tuning ? defaultHp : 3);

    OpenMenuAtOnce();
    // Only a song's chart and sound are fetched on a tap and fail with a toast, whose key is in
    // Told. For the list and the tuning file, Told is a piece of a logged line.
    if (path.starts_with("/4/") && path != "/4/cover") {
      game_->Tap(Card(4, "StartBtn"));
      AwaitWindow("Toast");
      EXPECT_EQ(ToastText(), LanguageData::GetStr(told));
      Await([&] { return !IsOpen("Toast") && !IsOpen("Window_Await"); }, "the toast and the overlay to go");
    } else if (told) {
      EXPECT_GT(log_.Count(told), toldBefore);
    }
    AwaitIdle();
    EXPECT_THAT(SongData::SongIds(), ElementsAre(1, 2, 3, 4, 5));
    EXPECT_THAT(ToDownload(), ElementsAre(4, 5));
    EXPECT_EQ(HasCover(4), path != "/4/cover");
    TapPlay(2);
    AwaitIdle();  // the preview is decoded on the pool, which a loaded machine may not finish in the frames of `Heard`
    EXPECT_EQ(Heard(), 2);
    Quit();
    EXPECT_EQ(stored(), before) << "nothing stored is lost or replaced";
    if (spoilable.contains(path)) {
      EXPECT_FALSE(FileExists(spoilable.at(path)));
    }
    server_.Serve(path, body);
  }
}

TEST_F(MainMenu, ADownloadThatOutlastsTheMenuPlaysNothing) {
  server_.Stall("/4/sound", SoundOf(4));
  StartToMenu();
  TapPlay(4);
  OpenSettings();
  // This button leaves the menu for a practice run while song 4 is still on its way.
  game_->Tap("Window_Main/Window_Set/Bg/Scroll View/Viewport/Content/SensitivtyBtn");
  server_.Resume();
  AwaitDownloadEnd(4);
  // Coming back from the background is a moment at which previews resume, so the late song gets a
  // chance to play by mistake. The sound heard next has to be that of the practice run, song 1.
  for (const bool background : {true, false}) game_->SetPaused(background);
  Await([&] { return Heard() != kSilence; }, "the practice run");
  EXPECT_EQ(Heard(), 1);
  EXPECT_THAT(log_.Errors(), IsEmpty());
}

TEST_F(MainMenu, CoversAndSongsThatArriveLateAreShownAndADamagedCoverIsNot) {
  server_.Stall("/4/cover", Shipped("4-cover.png"));
  // The first 300 bytes of a picture: the transfer succeeds, but the cover cannot be decoded.
  server_.Serve("/5/cover", Shipped("5-cover.png").substr(0, 300));
  Start();
  // Waiting for the request makes sure that the cover is under way, and stalled, before the menu
  // opens.
  Await([&] { return !State("run").IsNull() && server_.RequestCount("/4/cover") > 0; }, "the first song");
  OpenMenuAtOnce();
  Await([&] { return HasCover(1); }, "the cached cover");
  EXPECT_FALSE(HasCover(4));
  server_.Resume();
  Await([&] { return HasCover(4); }, "the downloaded cover");
  AwaitIdle();
  EXPECT_FALSE(HasCover(5));
  EXPECT_FALSE(FileExists(SongData::Require(5)->CoverLocalPath())) << "so that the next start fetches it again";

  TapTab("HotBtn");
  // Unlike the plain tables, the catalogue takes a second load and adds the new song to the
  // others. The open tab shows it at its end although its property is not "Hot".
  SongData::Load(Json(Json::Array{Song(6, "Newcomer", "Easy", "Default")}).Write());
  SongData::TriggerDataChanged(4);
  EXPECT_THAT(Names(), ElementsAre("Nightdrive", "Newcomer"));
}

TEST_F(MainMenu, ALongListHoldsOnlyTheCardsAndCoversNearTheScreen) {
  constexpr int kSongs = 60;
  ServeCatalogue(kSongs);
  server_.Serve(fmt::format("/{}/cover", kSongs), Shipped("4-cover.png"));
  StartToMenu();
  const auto content = game_->Find("Window_Main/bottom/MusicContent/MusicNode/Viewport/Content")->GetTransform();
  // The content has one child that is not a card, hence the subtraction.
  const int cardsAtFirst = content->ChildCount() - 1;
  EXPECT_LT(cardsAtFirst, kSongs / 3) << "cards for a screen and a half";
  EXPECT_TRUE(HasCover(1));
  EXPECT_FALSE(game_->Find(Card(kSongs, "MusicInfo/HeadIcon")));

  const auto list = game_->Find("Window_Main/bottom/MusicContent/MusicNode")->GetComponent<ScrollView>();
  // Cards are added as the end of the list comes near, which moves the end further away, so one
  // jump to the bottom is not enough. The limit of 100 frames turns a list that stops growing into
  // a failed check instead of an endless loop.
  for (int frame = 0; frame < 100 && !game_->Find(Card(kSongs, "MusicInfo/HeadIcon")); ++frame) {
    list->SetVerticalNormalizedPosition(0);
    game_->Step();
  }
  // The last cards have lengthened the list once more, so it has to be moved to its new end before
  // covers are checked.
  list->SetVerticalNormalizedPosition(0);
  AwaitIdle();
  // Cards that were built remain, as the 60 names below show, but a card far from the screen gives
  // up its cover.
  EXPECT_FALSE(HasCover(1));
  EXPECT_TRUE(HasCover(kSongs));
  EXPECT_EQ(Names().size(), kSongs);

  TapTab("HotBtn");
  AwaitIdle();
  // Card 1 is now Nightdrive, on a tab opened while the list stood at its very end.
  EXPECT_TRUE(HasCover(1));
  EXPECT_NO_THROW(game_->Tap(Card(1, "MusicInfo/CollectToggle"))) << "a tab starts at its top";

  // A song new to the catalogue comes last, whatever the tab, and the tab of all songs shows them all again.
  SongData::Load(Json(Json::Array{Song(kSongs + 1, "Newcomer", "Easy", "Default")}).Write());
  game_->Step();
  EXPECT_THAT(Names(), ElementsAre("Nightdrive", "Newcomer"));
  TapTab("MoinBtn");
  // The tab starts again with few cards, so it is scrolled until the sixty-first name appears,
  // with the same limit on frames.
  for (int frame = 0; frame < 100 && Names().size() <= kSongs; ++frame) {
    list->SetVerticalNormalizedPosition(0);
    game_->Step();
  }
  EXPECT_EQ(Names().size(), kSongs + 1);
  EXPECT_EQ(Names().back(), "Newcomer");
  EXPECT_THAT(log_.Errors(), IsEmpty());
}

TEST_F(MainMenu, FreeCoinsAreShownAndKept) {
  StartToMenu();
  // A tap is worth 20 coins, paid at once here. The restart below keeps the 40, so the reward that
  // follows the video makes 60.
  for (const char* coins : {"20", "40"}) {
    game_->Tap("Window_TopInfo/top/FreeGoldBtn");
    EXPECT_EQ(Text("Window_TopInfo/top/Coin/TxtCoin"), coins);
  }

  options_.Phone = true;
  StartToMenu();
  const int previewed = Heard();
  game_->Tap("Window_TopInfo/top/FreeGoldBtn");
  EXPECT_EQ(Heard(), kSilence) << "during the video";
  Await([&] { return Text("Window_TopInfo/top/Coin/TxtCoin") == "60"; }, "the reward");
  // The preview that the video interrupted has to come back by itself, and with the same song.
  EXPECT_EQ(Heard(), previewed);
}

}  // namespace
}  // namespace pulselane
