/*
 * Tests how the text of a song list becomes the catalogue. SongList::Parse() yields the songs
 * together with the text to cache, and leaves faulty or unsafe records out of both.
 * SongData::Load() replaces the catalogue and tells its listeners the IDs. A bad record costs only
 * itself as long as a usable one remains; a text with none is refused as a whole and the catalogue
 * stays.
 */
#include <fmt/format.h>
#include <gmock/gmock.h>

#include "base/json/Json.h"
#include "game/data/songs/SongList.h"
#include "tests/support/HeadlessApp.h"

namespace pulselane {
namespace {

using testing::AllOf;
using testing::ElementsAre;
using testing::EndsWith;
using testing::HasSubstr;

// ID 4 comes twice and the later record wins, with one message in the log. In the object the order
// of the text counts and not that of the keys: sorted as a, m, z, "Early" would come last and win.
// The IDs come out ascending, 2 before 4, though the text begins with 4.
TEST(SongList, AnArrayAndAnObjectFillTheCatalogueAlike) {
  const std::string first = R"({"ID": 4, "SongName": "Early", "Unknown": 1})";
  const std::string second =
      R"({"ID": 2, "SongName": "Aurora", "Difficulty": "Extreme", "TrackCount": 1, "Lock": true})";
  const std::string third = R"({"ID": 4, "SongName": "Late"})";
  for (const auto& list : {fmt::format("[{}, {}, {}]", first, second, third),
                           fmt::format(R"({{"z": {}, "a": {}, "m": {}}})", first, second, third)}) {
    HeadlessApp app;
    // Song 1 is there to be replaced. The listener is added after this load, so it hears only of
    // the next one.
    SongData::Load(R"([{"ID": 1, "SongName": "Replaced"}])");
    std::vector<int> changed;
    const auto listening = SongData::DataChangedById().Add([&](int id) { changed.push_back(id); });
    SongData::Load(list);

    EXPECT_THAT(SongData::SongIds(), ElementsAre(2, 4));
    EXPECT_EQ(changed, SongData::SongIds());
    EXPECT_EQ(app.Log.Count("has the ID 4 of record"), 1);
    EXPECT_EQ(SongData::GetById(1), nullptr);
    EXPECT_EQ(SongData::GetById(4)->SongName, "Late");
    const auto song = SongData::GetById(2);
    EXPECT_TRUE(song->Lock);
    // The 1 in the record is the value of the enumerator Nine, not a number of tracks.
    EXPECT_EQ(song->TrackCount, TrackCount::Nine);
    // The difficulty is part of this ID and of the chart's file name, but not of the audio's or
    // the cover's, which songs of one name therefore share.
    EXPECT_EQ(song->AnalyticsId(), "Aurora_Extreme");
    EXPECT_THAT(song->SongLocalPath(), EndsWith("/data/songs/Aurora.mp3"));
    EXPECT_THAT(song->CoverLocalPath(), EndsWith("/data/songs/Aurora.png"));
    EXPECT_THAT(song->MapLocalPath(), EndsWith("/data/songs/AuroraExtremeMap.json"));
  }
}

TEST(SongList, WhatIsNoListChangesNothing) {
  HeadlessApp app;
  SongData::Load(R"([{"ID": 1, "SongName": "Kept"}])");
  // The last text is a proper list, but its only record has an unknown difficulty, so nothing
  // usable is left and it counts as no list.
  for (const char* text :
       {"", "<html>Bad gateway</html>", "7", "[]", "{}", "\xEF\xBB\xBF{}", R"({"error": "not found"})",
        R"({"error": {"code": 404}})", R"([{"ID": 2, "SongName": "A", "Difficulty": "Trivial"}])"}) {
    EXPECT_THROW(SongData::Load(text), Error) << text;
    EXPECT_THAT(SongData::SongIds(), ElementsAre(1)) << text;
  }
}

TEST(SongList, ARecordWithAFaultyFieldIsLeftOutAndTheRestTaken) {
  // An ID must be a number within the int range: "3" is text, and 1099511627776 is 2 to the power
  // of 40. A Difficulty or TrackCount given as a number must be one that the enumeration has.
  const struct {
    const char* Members;
    const char* Field;
  } cases[] = {
      {R"("ID": "3")", "ID"},
      {R"("ID": 1099511627776)", "ID"},
      {R"("ID": 3, "Lock": "yes")", "Lock"},
      {R"("ID": 3, "Difficulty": 7)", "Difficulty"},
      {R"("ID": 3, "Difficulty": -1)", "Difficulty"},
      {R"("ID": 3, "TrackCount": 5)", "TrackCount"},
      {R"("ID": 3, "SongPath": 12)", "SongPath"},
  };
  for (const auto& [members, field] : cases) {
    HeadlessApp app;
    // The faulty record stands between two good ones, which shows that reading goes on after it.
    // The message counts from 1, hence "record 2".
    const auto list = SongList::Parse(
        fmt::format(R"([{{"ID": 1, "SongName": "A"}}, {{"SongName": "B", {}}}, {{"ID": 2, "SongName": "C"}}])",
                    members),
        ListOrigin::Outside, "The list at here");
    ASSERT_EQ(list.Songs.size(), 2u) << members;
    EXPECT_EQ(list.Songs[1].SongName, "C") << members;
    EXPECT_EQ(Json::Parse(list.Text).AsArray().size(), 2u) << members;
    EXPECT_THAT(app.Log.Warnings(), ElementsAre(AllOf(HasSubstr("The list at here"), HasSubstr("record 2 is left out"),
                                                      HasSubstr(fmt::format("\"{}\"", field)))))
        << members;
  }
}

TEST(SongList, AnUnsafeRecordIsLeftOutOfTheSongsAndOfTheTextToCache) {
  // A file system takes 255 bytes in a name; the longest of a song's files adds "EasyMap.json" to its name.
  const auto named = [](std::size_t length) { return fmt::format(R"("SongName": "{}")", std::string(length, 'n')); };
  // "EasyMap.json" has 12 characters, so a name of 243 just fits with 255 and one of 244 does not.
  // Dots inside a name do no harm. The same relative cover path passes in a list of the device and
  // fails in one from outside, where a path must be an http or https address, in capitals or not.
  const struct {
    std::string Members;
    ListOrigin Origin;
    bool IsKept;
  } cases[] = {
      {R"("SongName": "")", ListOrigin::Device, false},
      {R"("SongName": "../store")", ListOrigin::Device, false},
      {R"("SongName": "/etc/cron")", ListOrigin::Device, false},
      {R"("SongName": "Wait... what?")", ListOrigin::Device, true},
      {named(243), ListOrigin::Device, true},
      {named(244), ListOrigin::Device, false},
      {named(300), ListOrigin::Device, false},
      {R"("SongName": "A", "SongPath": "/etc/passwd")", ListOrigin::Outside, false},
      {R"("SongName": "A", "MapPath": "file:///etc/passwd")", ListOrigin::Outside, false},
      {R"("SongName": "A", "Cover": "Catalogue/1-cover.png")", ListOrigin::Outside, false},
      {R"("SongName": "A", "Cover": "Catalogue/1-cover.png")", ListOrigin::Device, true},
      {R"("SongName": "A", "SongPath": "HTTPS://host/a.mp3", "MapPath": "http://host/a.json")", ListOrigin::Outside,
       true},
  };
  for (const auto& [members, origin, isKept] : cases) {
    HeadlessApp app;
    const auto list =
        SongList::Parse(fmt::format(R"([{{"ID": 2, {}}}, {{"ID": 1, "SongName": "B"}}])", members), origin);
    EXPECT_EQ(list.Songs.size(), isKept ? 2u : 1u) << members;
    EXPECT_EQ(Json::Parse(list.Text).AsArray().size(), list.Songs.size()) << members;
    // Here the 2 is the song's ID and not its place, as the record comes first. Song "B" is good
    // in each case, so one song is the least that remains.
    EXPECT_EQ(app.Log.Count("Song 2 of the song list is skipped"), isKept ? 0 : 1) << members;
  }
}

}  // namespace
}  // namespace pulselane
