#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/Event.h"
#include "base/collections/OrderedMap.h"
#include "base/reflection/Type.h"

namespace pulselane {

/// The member's name is part of the chart's file name.
enum class SoundDifficulty { Easy, Hard, Extreme };

/// The mark that a song carries in the list.
enum class SoundProperty { Default, New, Hot };

/// A song's lane layout.
enum class TrackCount { Five, Nine };

/// One song, and the catalogue of all. Records are shared, because a refresh may replace the catalogue at any time.
struct SongData {
  using Records = OrderedMap<int, std::shared_ptr<const SongData>>;

  /// A chart of 100,000 notes is some 7 MB.
  static void Describe(TypeBuilder<SongData>& type);

  /// In the order of the song list.
  static const Records& Data();
  /// In the order of the song list, each once: of two records with one id the list keeps the later.
  static const std::vector<int>& SongIds();

  /// Null for an id that the catalogue lacks.
  static std::shared_ptr<const SongData> GetById(int id);
  /// Throws `KeyNotFoundError` where `GetById` gives null.
  static std::shared_ptr<const SongData> Require(int id);

  /// Replaces the catalogue with the songs of a song list. One that cannot be read throws, and changes nothing.
  static void Load(std::string_view content);
  static void Replace(const std::vector<SongData>& songs);

  /// Raised with the id of a song whose record or cover has changed.
  static Event<int>& DataChangedById();
  static void TriggerDataChanged(int id) { DataChangedById().Invoke(id); }

  /// What analytics events call a song: "Aurora_Hard". The bare id for one that the catalogue lacks.
  static std::string AnalyticsIdOf(int id);
  std::string AnalyticsId() const;

  std::string SongFileName() const;
  std::string CoverFileName() const;
  std::string MapFileName() const;

  // Plain file paths, in the data folder's "songs". A song that ships with the game is played where it ships whenever
  // its copy in the data folder is missing, as it is after a first start on a full disk.
  std::string SongLocalPath() const;
  std::string CoverLocalPath() const;
  std::string MapLocalPath() const;

  // The same files as the addresses of web requests.
  std::string SongLocalPathWithPrefix() const;
  std::string CoverLocalPathWithPrefix() const;
  std::string MapLocalPathWithPrefix() const;

  int ID = 0;
  /// Shown to the player, and the base of the song's file names.
  std::string SongName;
  std::string Artist;
  SoundDifficulty Difficulty = SoundDifficulty::Easy;
  SoundProperty Property = SoundProperty::Default;
  bool Lock = false;
  pulselane::TrackCount TrackCount = pulselane::TrackCount::Five;
  // Where the audio, the chart and the cover are downloaded from.
  std::string SongPath;
  std::string MapPath;
  std::string Cover;
};

}  // namespace pulselane
