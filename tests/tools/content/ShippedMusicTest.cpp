// Checks what the build has put into build/content, as the game will find it.

#include <ranges>

#include <gmock/gmock.h>

#include "base/files/Files.h"
#include "base/json/Json.h"
#include "base/text/Strings.h"
#include "tests/tools/content/Listening.h"

namespace pulselane {
namespace {

using testing::AllOf;
using testing::Ge;
using testing::IsSupersetOf;
using testing::Le;

// The suite below runs for the IDs 1 to 8, and the catalogue tests look at as many entries from
// the front of the list. The list itself may be longer.
constexpr int kShippedSongs = 8;

// Starts from the executable and not from the current directory, so the tests can be run from
// anywhere.
std::filesystem::path Streaming() { return ExecutableFolder() / "../content/streaming"; }

Json::Array SongList() { return Json::Parse(ReadFile(Streaming() / "Catalogue/songlist.json")).AsArray(); }

// Runs each of its tests once per shipped song. The parameter counts from 1 and selects the song's
// record in the list, whose entries name the sound and the chart relative to the streaming folder.
class ShippedSong : public testing::TestWithParam<int> {
 protected:
  std::filesystem::path File(std::string_view key) const { return Streaming() / record_.At(key).AsString(); }
  Json::Array Chart() const { return Json::Parse(ReadFile(File("MapPath"))).AsArray(); }

  // Holds a copy, because the list is a temporary that is gone after this line. `at` throws if the
  // list is too short, which fails the test before its body runs.
  const Json record_ = SongList().at(GetParam() - 1);
};

TEST_P(ShippedSong, IsMasteredLikeTheOthersAndHasAnArc) {
  // The limits apply to the decoded file, so they include what the encoding did to the levels.
  const DecodedSound sound(File("SongPath"));
  const double seconds = sound.Seconds();
  EXPECT_THAT(seconds, AllOf(Ge(60), Le(120)));
  EXPECT_LT(sound.PeakDecibels(), -1);
  const double overall = sound.RmsDecibels(0, seconds);
  EXPECT_NEAR(overall, -16.5, 1.5);
  EXPECT_THAT(sound.WidthDecibels(), AllOf(Ge(-20), Le(-4)));
  // Compares the first three seconds with the whole song, so the intro has to be more than 1 dB
  // quieter whatever the song's own level is.
  EXPECT_LT(sound.RmsDecibels(0, 3), overall - 1) << "the intro is no quieter than the rest";
  EXPECT_LT(sound.RmsDecibels(seconds - 0.3, seconds), -50) << "the ending is cut off";
}

TEST_P(ShippedSong, EveryNoteLandsOnAnOnsetOfTheDecodedAudio) {
  const DecodedSound sound(File("SongPath"));
  for (const Json& note : Chart()) {
    const int time = note.At("Time").AsInt();
    // The search reaches further than the 10 ms allowed, so a note that is 25 ms off fails by its
    // distance, and one without an onset by its prominence. Notes of a playable chart are at least
    // 160 ms apart, too far for a neighbour's onset to be taken instead.
    const auto onset = sound.StrongestOnset(time, 40);
    EXPECT_NEAR(onset.Time, time, 10);
    EXPECT_GT(onset.Prominence, 2.5) << "at " << time;
  }
}

TEST_P(ShippedSong, ChartIsPlayableByHand) {
  const std::string& difficulty = record_.At("Difficulty").AsString();
  // A difficulty other than Easy and Hard gets the shortest time, 160 ms.
  const int moveTime = difficulty == "Easy" ? 400 : difficulty == "Hard" ? 250 : 160;
  const size_t laneCount = record_.At("TrackCount").AsString() == "Five" ? 5 : 9;
  const Json::Array chart = Chart();
  std::set<int> lanes;
  int holds = 0;
  int colorChanges = 0;
  int freeAt = 2000;
  for (const Json& note : chart) {
    const int time = note.At("Time").AsInt();
    const int end = note.At("Endtime").AsInt();
    EXPECT_GE(time, freeAt);
    EXPECT_TRUE(end == 0 || end > time) << "at " << time;
    EXPECT_EQ(note.At("Obstacle").AsInt(), 0);
    // An end of 0 marks a tap, and `max` then falls back on the start. On Hard, a hold from 3000
    // to 3750 ms allows the next note from 4000 ms on.
    freeAt = std::max(time, end) + moveTime;
    lanes.insert(note.At("TrackId").AsInt());
    holds += end != 0;
    colorChanges += note.At("Change").AsInt();
  }
  // As many different lanes as there are, each within the range, together mean that no lane stays
  // unused.
  EXPECT_EQ(lanes.size(), laneCount);
  EXPECT_THAT(lanes, testing::Each(AllOf(Ge(1), Le(laneCount))));
  // The centre is lane 3 of five and lane 5 of nine.
  EXPECT_NE(chart.at(0).At("TrackId").AsInt(), (laneCount + 1) / 2) << "opens in the centre";
  EXPECT_GE(holds, 4);
  EXPECT_GE(colorChanges, 4);
  EXPECT_GT(chart.size(), difficulty == "Easy" ? 26 : 51) << "drop time is out of reach";
}

// The end of `Range` is exclusive, hence the + 1. The ID becomes the last part of the test's name.
INSTANTIATE_TEST_SUITE_P(Id, ShippedSong, testing::Range(1, kShippedSongs + 1), testing::PrintToStringParamName());

TEST(ShippedCatalogue, OffersEveryKindOfSongWithItsOwnCover) {
  const Json::Array songs = SongList();
  EXPECT_EQ(songs.at(0).At("ID").AsInt(), 1);
  EXPECT_EQ(songs.at(0).At("Difficulty").AsString(), "Easy");
  EXPECT_EQ(songs.at(0).At("TrackCount").AsString(), "Five");

  std::set<std::string> kinds;
  std::set<std::string> covers;
  for (const Json& song : songs | std::views::take(kShippedSongs)) {
    // One set can hold the values of all three fields, as none of the expected words belongs to
    // two of them.
    for (const auto key : {"Difficulty", "TrackCount", "Property"}) kinds.insert(song.At(key).AsString());
    const std::string cover = ReadFile(Streaming() / song.At("Cover").AsString());
    // A PNG starts with 8 bytes of signature and 4 of chunk length; the chunk's name, the width
    // and the height follow, high byte first. The length of 12 is given because the literal
    // contains zero bytes, at which it would otherwise end.
    EXPECT_EQ(cover.substr(12, 12), std::string_view("IHDR\0\0\1\0\0\0\1\0", 12)) << "not a PNG of 256 x 256";
    // Whole files are compared, so two songs with the same picture make the set smaller than the
    // number of songs.
    covers.insert(cover);
  }
  EXPECT_THAT(kinds, IsSupersetOf({"Easy", "Hard", "Extreme", "Five", "Nine", "Hot", "New"}));
  EXPECT_EQ(covers.size(), kShippedSongs);
}

TEST(ShippedCatalogue, BothEditionsPreinstallTheListAndTheFirstThreeSongs) {
  // Maps the name of a file within an edition to its original in the streaming folder. An easy
  // song called X adds songs/X.mp3, songs/X.png and songs/XEasyMap.json.
  std::map<std::string, std::string> originals = {{"songlist.json", "Catalogue/songlist.json"}};
  const Json::Array songs = SongList();
  for (const Json& song : songs | std::views::take(3)) {
    const std::string name = "songs/" + song.At("SongName").AsString();
    originals[name + ".mp3"] = song.At("SongPath").AsString();
    originals[name + ".png"] = song.At("Cover").AsString();
    originals[name + song.At("Difficulty").AsString() + "Map.json"] = song.At("MapPath").AsString();
  }
  const auto copyList = Split(ReadFile(Streaming() / "CopyPersistentList"), '|');
  for (const auto& [entry, original] : originals) {
    // The list has to name the file as well as the edition's folder hold it, so both are checked.
    EXPECT_THAT(copyList, testing::Contains(entry));
    for (const auto edition : {"CopyPersistent", "CopyPersistentNine"}) {
      EXPECT_TRUE(ReadFile(Streaming() / edition / entry) == ReadFile(Streaming() / original)) << edition << entry;
    }
  }
}

TEST(ShippedSounds, CalibrationTrackHasOneBeatAt1073Milliseconds) {
  const DecodedSound sound(Streaming() / "MusicAdjustment.mp3");
  // Silence is required up to half a millisecond before the beat and a loud signal in the
  // millisecond from 1.073 s on, which pins the beat down more tightly than the onset search does.
  EXPECT_LT(sound.RmsDecibels(0, 1.0725), -60);
  EXPECT_GT(sound.RmsDecibels(1.073, 1.074), -20);
  EXPECT_NEAR(sound.StrongestOnset(1000, 900).Time, 1073, 3);
}

TEST(ShippedSounds, EffectsSoundAtOnceAndDoNotClip) {
  for (const auto file : {"hit.wav", "../generated/star.wav"}) {
    const DecodedSound sound(Streaming() / file);
    // The first 5 ms must already be loud, so silence at the start of an effect, heard as a delay,
    // fails here.
    EXPECT_GT(sound.RmsDecibels(0, 0.005), -30) << file;
    EXPECT_LT(sound.PeakDecibels(), -1) << file;
  }
}

}  // namespace
}  // namespace pulselane
