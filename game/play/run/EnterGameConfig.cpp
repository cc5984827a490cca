/*
 * Fetches the song's record at construction and picks the table ids of its lane layout from it on
 * request.
 */
#include "game/play/run/EnterGameConfig.h"

#include <fmt/format.h>

#include "base/Error.h"

namespace pulselane {
namespace {

/// The table records that make up a lane layout.
struct Layout {
  int TrackId;
  int NoteId;
};

Layout LayoutOf(const SongData& song) {
  switch (song.TrackCount) {
    // A five-lane song thus has a `TrackId()` of 2 and a `NoteId()` of 3.
    case TrackCount::Five: return {.TrackId = 2, .NoteId = 3};
    case TrackCount::Nine: return {.TrackId = 1, .NoteId = 2};
  }
  throw Error("");
}

}  // namespace

// A song that is not found leaves `songData` null, and the throw waits for `Song()`.
EnterGameConfig::EnterGameConfig(int soundId, int sceneId, int playerId)
    : SoundId(soundId), SceneId(sceneId), PlayerId(playerId), songData(SongData::GetById(soundId)) {}

const SongData& EnterGameConfig::Song() const {
  // A default-constructed config ends here too, with `SoundId` 0.
  if (!songData) throw KeyNotFoundError(fmt::format("The catalogue has no song {}.", SoundId));
  return *songData;
}

int EnterGameConfig::TrackId() const { return LayoutOf(Song()).TrackId; }

int EnterGameConfig::NoteId() const { return LayoutOf(Song()).NoteId; }

}  // namespace pulselane
