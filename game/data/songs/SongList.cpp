/*
 * Turns the text of a song list into records that are fit for use. Unreadable records are logged
 * and left out, and so are songs whose names cannot serve as file names or, unless the list comes
 * from the device, whose addresses are not web addresses. The songs and the text returned always
 * describe the same selection.
 */
#include "game/data/songs/SongList.h"

#include <filesystem>
#include <optional>

#include <fmt/format.h>

#include "base/files/Files.h"
#include "engine/net/WebRequest.h"
#include "framework/services/json/JsonMapping.h"
#include "framework/services/log/Log.h"

namespace pulselane {
namespace {

/// The most bytes that a file system takes in one part of a path.
constexpr std::size_t kLongestName = 255;

/// Whether every file of the song can be written under its name.
bool HasUsableNames(const SongData& song) {
  if (!StaysInsideFolder(song.SongName)) return false;
  for (const std::string& name : {song.SongFileName(), song.CoverFileName(), song.MapFileName()}) {
    for (const std::filesystem::path& part : std::filesystem::path(name)) {
      // The chart's name is the longest of the three: for an Extreme song it adds 7 + 8 bytes, so
      // a plain name of 240 bytes just fits and one of 241 is refused.
      if (part.native().size() > kLongestName) return false;
    }
  }
  return true;
}

std::optional<std::string> ObjectionTo(const SongData& song, ListOrigin origin) {
  if (!HasUsableNames(song)) return fmt::format("\"{}\" is no name for a song's files", song.SongName);
  if (origin == ListOrigin::Device) return std::nullopt;
  for (const std::string& address : {song.SongPath, song.MapPath, song.Cover}) {
    // An empty address is accepted; only one that is present has to be a web address.
    if (!address.empty() && !IsWebAddress(address)) return fmt::format("\"{}\" is no web address", address);
  }
  return std::nullopt;
}

}  // namespace

SongList SongList::Parse(std::string_view text, ListOrigin origin, std::string_view source) {
  RecordReader reader(TypeOf<SongData>());
  Json::ParseEachMember(text, [&](std::string_view name, const Json& record) { reader.Add(name, record); });
  for (const std::string& problem : reader.Problems) Log::Warning(source, ":", problem);

  SongList list;
  Json::Array kept;
  bool skippedAny = !reader.Problems.empty();
  for (RecordReader::Entry& entry : reader.Take()) {
    auto& song = entry.Record.Ref<SongData>();
    if (const auto objection = ObjectionTo(song, origin)) {
      Log::Error(fmt::format("Song {} of the song list is skipped: {}.", song.ID, *objection));
      skippedAny = true;
      continue;
    }
    list.Songs.push_back(std::move(song));
    kept.push_back(std::move(entry.Source));
  }
  if (kept.empty()) throw FormatError(fmt::format("{} has no usable record.", source));
  // An untouched list keeps its text exactly; otherwise the text is rewritten from the kept
  // records alone.
  list.Text = skippedAny ? Json(std::move(kept)).Write(JsonStyle::Pretty) : std::string(text);
  return list;
}

}  // namespace pulselane
