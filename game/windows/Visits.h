#pragma once

#include <string>
#include <string_view>

#include <fmt/format.h>

#include "base/Global.h"
#include "game/data/services/AnalyzeMgr.h"
#include "game/data/songs/SongData.h"

namespace pulselane {

/// Numbers the openings of one screen since launch, so that analytics can tell which events belong together.
template <class Screen>
struct Visits {
  void Count() const { ++Number(); }
  int& Number() const { return Global<int, Visits>::Get(); }

  /// "pause_3" during the third visit.
  std::string SceneId() const { return fmt::format("{}_{}", Prefix, Number()); }

  /// Sends an event about a song from the present visit. Kept on purpose: a song that the catalogue lacks is named by
  /// its bare id, rather than fail for want of its record.
  void LogEvent(std::string_view key, int songId) const {
    AnalyzeMgr::LogEvent(key, {{"song_id", SongData::AnalyticsIdOf(songId)}, {"scene_id", SceneId()}});
  }

  std::string_view Prefix;
};

}  // namespace pulselane
