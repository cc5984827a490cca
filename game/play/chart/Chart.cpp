/*
 * Turns chart text into note records through a table that pairs each JSON name with a member, and
 * stops at the first record it has to reject.
 */
#include "game/play/chart/Chart.h"

#include <utility>

#include <fmt/format.h>

#include "base/Error.h"
#include "base/json/Json.h"

namespace pulselane {
namespace {

constexpr std::pair<std::string_view, int SoundNoteConfig::*> kFields[] = {
    {"Time", &SoundNoteConfig::Time},       {"Endtime", &SoundNoteConfig::Endtime},
    {"TrackId", &SoundNoteConfig::TrackId}, {"Obstacle", &SoundNoteConfig::Obstacle},
    {"Change", &SoundNoteConfig::Change},
};

// Kept on purpose: by hand, because the table mapper would read a time such as "1200" or 1200.5 as 0.
SoundNoteConfig ReadRecord(const Json& record, const std::function<bool(int)>& hasLane) {
  if (!record.IsObject()) throw FormatError("it is not an object");
  SoundNoteConfig note;
  for (const auto& [name, field] : kFields) {
    const Json* value = record.Find(name);
    // A field left out keeps its default of 0. The lane is checked after the loop, so a record
    // without TrackId still needs hasLane to accept lane 0.
    if (!value) continue;
    if (!value->IsInt()) throw FormatError(fmt::format("\"{}\" is not an integer", name));
    note.*field = value->AsInt();
  }
  if (!hasLane(note.TrackId)) throw FormatError(fmt::format("there is no lane {}", note.TrackId));
  return note;
}

}  // namespace

std::vector<SoundNoteConfig> ParseChart(std::string_view text, const std::function<bool(int)>& hasLane) {
  std::vector<SoundNoteConfig> notes;
  Json::ParseEach(text, [&](const Json& record) {
    try {
      notes.push_back(ReadRecord(record, hasLane));
    } catch (const FormatError& fault) {
      // Only accepted records are in notes, so after two good ones a bad one is reported as record
      // 3. Its text is cut to 120 characters.
      throw FormatError(fmt::format("Record {}, {:.120}: {}.", notes.size() + 1, record.Write(), fault.what()));
    }
  });
  return notes;
}

}  // namespace pulselane
