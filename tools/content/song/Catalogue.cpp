/*
 * Builds a folder for each song and lays the built folders out for a web server or for the game.
 * BuildSong writes fixed file names that the Catalogue constructor and its layouts later read
 * back, so the song.json of each folder is the link between the two steps. List records are stored
 * without addresses, and SongList adds them for the base it is given.
 */
#include "tools/content/song/Catalogue.h"

#include <algorithm>
#include <array>

#include <fmt/format.h>

#include "base/files/Files.h"
#include "base/text/Strings.h"
#include "tools/content/score/ScoreText.h"
#include "tools/content/song/Chart.h"
#include "tools/content/song/Cover.h"
#include "tools/content/synth/Mixdown.h"
#include "tools/content/synth/SoundFile.h"

namespace pulselane {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kAudioFile = "audio.mp3";
constexpr std::string_view kChartFile = "chart.json";
constexpr std::string_view kCoverFile = "cover.png";
constexpr std::string_view kRecordFile = "song.json";
constexpr std::string_view kListFile = "songlist.json";
// Serves both as the folder under the streaming assets and as the base of the addresses in the
// shipped list, so the two always agree.
constexpr std::string_view kShippedFolder = "Catalogue";

/// One of a song's three files.
struct SongFile {
  // FilesOf fills these members by position, so their order must not change alone.
  std::string_view AddressKey;  ///< The member of the list record that gives its address.
  std::string_view BuiltName;
  std::string DeviceName;  ///< What the game calls it in its songs folder.

  /// The name in a catalogue. It is made from the id, as a song's name may hold what an address may not.
  std::string ServedName(const Json& record) const { return fmt::format("{}-{}", record.At("ID").AsInt(), BuiltName); }
};

// Device names come from the song's name, and the chart's also from its difficulty, so both must
// already be in the record.
std::array<SongFile, 3> FilesOf(const Json& record) {
  const std::string& name = record.At("SongName").AsString();
  return {{{"SongPath", kAudioFile, name + ".mp3"},
           {"MapPath", kChartFile, name + record.At("Difficulty").AsString() + "Map.json"},
           {"Cover", kCoverFile, name + ".png"}}};
}

// Turns the enumerators back into words through the same name tables that the score reader chooses
// from, so reordering a table affects both directions.
Json RecordOf(const SongHeader& song) {
  return Json::Object{{"ID", song.Id},
                      {"SongName", song.Name},
                      {"Artist", song.Artist},
                      {"Difficulty", kSongDifficultyNames[static_cast<std::size_t>(song.Difficulty)]},
                      {"Property", kSongMarkNames[static_cast<std::size_t>(song.Mark)]},
                      {"Lock", false},
                      {"TrackCount", kSongLanesNames[static_cast<std::size_t>(song.Lanes)]}};
}

void RequireChart(const fs::path& file) {
  try {
    const Json chart = Json::Parse(ReadFile(file));
    // Thrown inside the try so that this message, like a parse error, gets the file's path in
    // front.
    if (!chart.IsArray() && !chart.IsObject()) throw FormatError("a chart is a list of notes");
  } catch (const FormatError& error) {
    throw FormatError(fmt::format("{}: {}", file.string(), error.what()));
  }
}

}  // namespace

// A song is either synthesised from its notes or taken from a finished recording with its chart;
// the cover and the record are written for both.
void BuildSong(const Score& score, const fs::path& folder) {
  if (!score.Song) throw ScoreError(score.File, 1, "the score has no 'song' heading");
  const SongHeader& song = *score.Song;
  if (song.Recording.empty()) {
    ReplaceFile(folder / kChartFile, ChartJson(MakeChart(score)));
    WriteSoundFile(folder / kAudioFile, MixDown(score));
  } else {
    // Both inputs are checked before either is copied, so a bad one leaves the folder's chart and
    // audio untouched.
    RequireChart(song.Chart);
    RequireMp3(song.Recording);
    CopyFile(song.Chart, folder / kChartFile);
    CopyFile(song.Recording, folder / kAudioFile);
  }
  WriteCover(folder / kCoverFile, song.Cover);
  const Json description = Json::Object{{"Record", RecordOf(song)}, {"Preinstalled", song.Preinstalled}};
  // Written last, after all that can fail above, because the Catalogue constructor takes a folder
  // by this file.
  ReplaceFile(folder / kRecordFile, description.Write(JsonStyle::Pretty));
}

Catalogue::Catalogue(const std::vector<fs::path>& songFolders) {
  for (const fs::path& folder : songFolders) {
    const Json description = Json::Parse(ReadFile(folder / kRecordFile));
    const Json& record = description.At("Record");
    // Compares each folder with those before it, which covers every pair. Ids must differ because
    // served names are made from them, and names because device names are.
    for (const Song& other : songs_) {
      for (const std::string_view key : {"ID", "SongName"}) {
        if (other.Record.At(key) != record.At(key)) continue;
        throw ArgumentError(fmt::format("{} and {} have the same {}", other.Folder.string(), folder.string(), key));
      }
    }
    songs_.push_back({folder, record, description.At("Preinstalled").AsBool()});
  }
  std::ranges::sort(songs_, {}, [](const Song& song) { return song.Record.At("ID").AsInt(); });
}

void Catalogue::Publish(const fs::path& folder, std::string_view baseUrl) const {
  for (const Song& song : songs_) {
    for (const SongFile& file : FilesOf(song.Record)) {
      CopyFile(song.Folder / file.BuiltName, folder / file.ServedName(song.Record));
    }
  }
  // After the copies, so the new list does not appear before the files that it names.
  ReplaceFile(folder / kListFile, SongList(baseUrl));
}

void Catalogue::Ship(const fs::path& streamingFolder) const {
  Publish(streamingFolder / kShippedFolder, kShippedFolder);

  std::vector<std::string> copyList;
  const std::array editions = {streamingFolder / "CopyPersistent", streamingFolder / "CopyPersistentNine"};
  // Both editions get the list of all songs, with addresses in the shipped catalogue, though only
  // the preinstalled songs are copied in below.
  for (const fs::path& edition : editions) ReplaceFile(edition / kListFile, SongList(kShippedFolder));
  for (const Song& song : songs_) {
    if (!song.Preinstalled) continue;
    for (const SongFile& file : FilesOf(song.Record)) {
      copyList.push_back("songs/" + file.DeviceName);
      // The entry just added is also the target path, so the copy list and the files cannot drift
      // apart.
      for (const fs::path& edition : editions) CopyFile(song.Folder / file.BuiltName, edition / copyList.back());
    }
  }
  // Last, so that a first run that is cut short leaves no list, and the next start takes up the copy.
  copyList.emplace_back(kListFile);
  // The bar separates the entries, which is one reason why ReadSong refuses it in a song's name.
  ReplaceFile(streamingFolder / "CopyPersistentList", Join(copyList, "|"));
}

std::string Catalogue::SongList(std::string_view baseUrl) const {
  Json::Array records;
  for (const Song& song : songs_) {
    // Works on a copy, so songs_ stays free of addresses and Ship can make lists after Publish has
    // made its own.
    Json& record = records.emplace_back(song.Record);
    for (const SongFile& file : FilesOf(song.Record)) {
      // A slash at the end of the base is dropped before one is added: "Catalogue/" and
      // "Catalogue" both give "Catalogue/12-audio.mp3" for song 12.
      record.Set(std::string(file.AddressKey), fmt::format("{}/{}", TrimEnd(baseUrl, "/"), file.ServedName(record)));
    }
  }
  return Json(std::move(records)).Write(JsonStyle::Pretty);
}

}  // namespace pulselane
