#include "game/data/songs/SongList.h"

#include <optional>

#include <fmt/format.h>

#include "base/files/Files.h"
#include "engine/net/WebRequest.h"
#include "framework/services/json/JsonMapping.h"
#include "framework/services/log/Log.h"

namespace pulselane {
namespace {

Json::Array RecordsOf(Json list) {
  if (list.IsArray()) return std::move(list.AsArray());
  if (!list.IsObject()) throw FormatError("A song list must be a JSON array or object.");
  Json::Array records;
  for (auto& [name, record] : list.AsObject()) records.push_back(std::move(record));
  return records;
}

std::optional<std::string> ObjectionTo(const SongData& song, ListOrigin origin) {
  if (!StaysInsideFolder(song.SongName)) return fmt::format("\"{}\" is no name for a song's files", song.SongName);
  if (origin == ListOrigin::Device) return std::nullopt;
  for (const std::string& address : {song.SongPath, song.MapPath, song.Cover}) {
    if (!address.empty() && !IsWebAddress(address)) return fmt::format("\"{}\" is no web address", address);
  }
  return std::nullopt;
}

}  // namespace

SongList SongList::Parse(std::string_view text, ListOrigin origin) {
  const Json::Array records = RecordsOf(Json::Parse(text));
  SongList list;
  Json::Array kept;
  for (const Json& record : records) {
    auto song = ToObject<SongData>(record);
    if (const auto objection = ObjectionTo(song, origin)) {
      Log::Error(fmt::format("Song {} of the song list is skipped: {}.", song.ID, *objection));
      continue;
    }
    list.Songs.push_back(std::move(song));
    kept.push_back(record);
  }
  if (kept.empty() && !records.empty()) throw FormatError("The song list has no usable record.");
  list.Text = kept.size() == records.size() ? std::string(text) : Json(std::move(kept)).Write(JsonStyle::Pretty);
  return list;
}

}  // namespace pulselane
