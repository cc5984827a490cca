#pragma once

#include <optional>
#include <string>

#include "base/collections/OrderedMap.h"
#include "game/data/tables/DataTable.h"

namespace pulselane {

/// Loose tuning values, as text.
struct OtherConfig : DataTable<OtherConfig> {
  /// How long before its time a note is spawned, in milliseconds.
  static constexpr int kShowAheadTime = 1;
  /// How far from the character a note is spawned; a whole number.
  static constexpr int kSpawnDistance = 2;
  /// The maximum of the energy bar.
  static constexpr int kMaxEnergy = 3;
  /// How long before its time a note may already be met, in milliseconds.
  static constexpr int kEarlyWindow = 8;

  static void Describe(TypeBuilder<OtherConfig>& type);

  /// These throw, naming the id, for a value that is missing or is no such number. Kept on purpose, with the ids
  /// above: every reader parses its value the same way.
  static int Int(int id);
  static float Float(int id);

  std::optional<std::string> Value;
};

/// A set of note templates: the one for a lane is `PathPrefix`, "_" and the lane's id.
struct NoteData : DataTable<NoteData> {
  static void Describe(TypeBuilder<NoteData>& type);

  std::string PathPrefix;
  int TrackCount = 0;
};

/// The template of a character.
struct PlayerData : DataTable<PlayerData> {
  static void Describe(TypeBuilder<PlayerData>& type);

  std::string Path;
};

/// The template of a scene map.
struct SceneData : DataTable<SceneData> {
  static void Describe(TypeBuilder<SceneData>& type);

  std::string Path;
};

/// The template of a lane layout.
struct TrackData : DataTable<TrackData> {
  static void Describe(TypeBuilder<TrackData>& type);

  std::string Path;
};

/// A song that is built in with its charts. The game itself plays only those of the catalogue, `SongData`.
struct SoundData : DataTable<SoundData> {
  static void Describe(TypeBuilder<SoundData>& type);

  std::string Name;
  std::string AudioPath;
  std::string EasyMusicConfigPath;
  std::string NormalMusicConfigPath;
  std::string HardMusicConfigPath;
  int TrackCount = 0;
};

/// One text in every language. The column is chosen once, by the system's language.
struct LanguageData : DataTable<LanguageData> {
  static void Describe(TypeBuilder<LanguageData>& type);

  static void Load(std::string_view content);
  /// Indexes the records by key. Of two with one key the later stays.
  static void EndInit();
  /// The records by key, once the table has loaded.
  static const OrderedMap<std::string, const LanguageData*>& Key2Data();

  /// A text that the table lacks is logged as a warning, and is empty.
  static std::string GetStr(std::string_view key);
  static std::string GetStr(int id);

  std::string Key;
  std::string ChineseSimple;
  std::string ChineseTraditional;
  std::string English;
};

}  // namespace pulselane
