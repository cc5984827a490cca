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

/// One song, and the catalogue of all. Kept on purpose: records are shared and read-only, because a refresh may replace
/// the catalogue at any time, also while a run or a download is built on a record.
struct SongData {
  using Records = OrderedMap<int, std::shared_ptr<const SongData>>;

  static void Describe(TypeBuilder<SongData>& type);

  /// In the order of the song list.
  static const Records& Data();
  /// In the order of the song list, each once: of two records with one id the list keeps the later. Kept on purpose:
  /// listed twice, the one song would be shown twice by the song list, both times with the later record.
  static const std::vector<int>& SongIds();

  /// Null for an id that the catalogue lacks.
  static std::shared_ptr<const SongData> GetById(int id);
  /// Throws `KeyNotFoundError` where `GetById` gives null. Kept on purpose: for the song list's items and the
  /// benchmark, which are given ids of the catalogue, so that a wrong one is named instead of met as a null record.
  static std::shared_ptr<const SongData> Require(int id);

  /// Replaces the catalogue with the songs of a song list. Kept on purpose: one that cannot be read throws, and changes
  /// nothing, where the catalogue would otherwise be left empty or half filled by a damaged list.
  static void Load(std::string_view content);
  /// Kept on purpose: the song catalogue's service and the benchmark fill the catalogue with a list that they have
  /// already read and checked, so that a fetched list is parsed once, and cached only when it is of use.
  static void Replace(const std::vector<SongData>& songs);

  /// Raised with the id of a song whose record or cover has changed. Kept on purpose: a listener that fails is logged,
  /// and the catalogue is filled all the same.
  static Event<int>& DataChangedById();
  static void TriggerDataChanged(int id) { DataChangedById().Invoke(id); }

  /// What analytics events call a song: "Aurora_Hard". The bare id for one that the catalogue lacks. Kept on purpose:
  /// the download, the run's start, the revive and the result overlays all name a song so, in one spelling.
  static std::string AnalyticsIdOf(int id);
  std::string AnalyticsId() const;

  std::string SongFileName() const;
  std::string CoverFileName() const;
  std::string MapFileName() const;

  // Plain file paths, in the data folder's "songs". Kept on purpose: a song that ships with the game is played where
  // it ships whenever its copy in the data folder is missing, as it is after a first start on a full disk.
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
