/*
 * Describes the table records to the JSON mapping, turns tuning values into numbers and looks up
 * texts in the system's language. Each `Describe` goes through `DescribeTable` for what the tables
 * share, then adds its own columns. The language table also keeps a key index beside the chosen
 * column in one shared `Localisation`, so `LanguageData::Load` has to run before a text can be
 * found.
 */
#include "game/data/tables/Tables.h"

#include <fmt/format.h>

#include "base/text/Numbers.h"
#include "engine/device/SystemInfo.h"
#include "framework/core/ConfigManager.h"

namespace pulselane {
namespace {

/// What the table manager and the JSON mapping need of every table.
template <class Record>
TypeBuilder<Record>& DescribeTable(TypeBuilder<Record>& type, std::string asset) {
  // `&Record::Load` picks the record's own `Load` where it has one, so loading `LanguageData`
  // through this entry also builds its key index.
  return type.Attribute(ConfigAttribute(std::move(asset))).StaticMethod("Load", &Record::Load).Field("ID", &Record::ID);
}

template <Numeric T>
T TuningValue(int id) {
  // An id that the table lacks already throws `KeyNotFoundError` in `Require`; a record without a
  // `Value` is parsed as empty text.
  if (const auto number = TryParseNumber<T>(OtherConfig::Require(id).Value.value_or(""))) return *number;
  throw FormatError(fmt::format("The value of OtherConfig {} is not a valid {}.", id, TypeOf<T>().Name()));
}

using Column = std::string LanguageData::*;

// Gives a pointer to a member rather than a text, so that one choice serves every record through
// `->*`.
Column ColumnFor(SystemLanguage language) {
  switch (language) {
    case SystemLanguage::Chinese:
    case SystemLanguage::ChineseSimplified: return &LanguageData::ChineseSimple;
    case SystemLanguage::ChineseTraditional: return &LanguageData::ChineseTraditional;
    default: return &LanguageData::English;
  }
}

// `Chosen` is set when this object is constructed, so a later change of the system's language has
// no effect on it. The index points into the loaded table and owns no records.
struct Localisation {
  Column Chosen = ColumnFor(SystemInfo::Language());
  OrderedMap<std::string, const LanguageData*> Key2Data;
};

}  // namespace

void OtherConfig::Describe(TypeBuilder<OtherConfig>& type) {
  DescribeTable(type, "OtherConfig").Field("Value", &OtherConfig::Value);
}

int OtherConfig::Int(int id) { return TuningValue<int>(id); }

float OtherConfig::Float(int id) { return TuningValue<float>(id); }

void NoteData::Describe(TypeBuilder<NoteData>& type) {
  DescribeTable(type, "NoteData").Field("PathPrefix", &NoteData::PathPrefix).Field("TrackCount", &NoteData::TrackCount);
}

void PlayerData::Describe(TypeBuilder<PlayerData>& type) {
  DescribeTable(type, "PlayerData").Field("Path", &PlayerData::Path);
}

void SceneData::Describe(TypeBuilder<SceneData>& type) {
  DescribeTable(type, "SceneData").Field("Path", &SceneData::Path);
}

void TrackData::Describe(TypeBuilder<TrackData>& type) {
  DescribeTable(type, "TrackData").Field("Path", &TrackData::Path);
}

void SoundData::Describe(TypeBuilder<SoundData>& type) {
  DescribeTable(type, "SoundData")
      .Field("Name", &SoundData::Name)
      .Field("AudioPath", &SoundData::AudioPath)
      .Field("EasyMusicConfigPath", &SoundData::EasyMusicConfigPath)
      .Field("NormalMusicConfigPath", &SoundData::NormalMusicConfigPath)
      .Field("HardMusicConfigPath", &SoundData::HardMusicConfigPath)
      .Field("TrackCount", &SoundData::TrackCount);
}

void LanguageData::Describe(TypeBuilder<LanguageData>& type) {
  DescribeTable(type, "LanguageData")
      .Field("Key", &LanguageData::Key)
      .Field("ChineseSimple", &LanguageData::ChineseSimple)
      .Field("ChineseTraditional", &LanguageData::ChineseTraditional)
      .Field("English", &LanguageData::English);
}

// Hides the base's `Load`. A repeated call leaves the records alone and merely rebuilds the same
// index.
void LanguageData::Load(std::string_view content) {
  DataTable::Load(content);
  EndInit();
}

void LanguageData::EndInit() {
  if (!Data()) return;
  auto& key2Data = Global<Localisation>::Get().Key2Data;
  key2Data = {};
  // If records 4 and 9 share a key and 9 is visited later, the key leads to 9, while `GetStr(4)`
  // still gives the text of 4.
  for (const auto& [id, record] : *Data()) key2Data.insert_or_assign(record.Key, &record);
}

const OrderedMap<std::string, const LanguageData*>& LanguageData::Key2Data() {
  return Global<Localisation>::Get().Key2Data;
}

std::string LanguageData::GetStr(std::string_view key) {
  const Localisation& texts = Global<Localisation>::Get();
  if (const auto found = texts.Key2Data.find(key); found != texts.Key2Data.end()) return found->second->*texts.Chosen;
  Log::Warning("Language表中找不到key=", key, "的值");
  return {};
}

std::string LanguageData::GetStr(int id) {
  // Reads the table itself, so this form does not depend on the key index.
  if (const LanguageData* record = GetById(id)) return record->*Global<Localisation>::Get().Chosen;
  Log::Warning("Language表中找不到id=", id, "的值");
  return {};
}

}  // namespace pulselane
