#pragma once

#include <memory>

#include "game/data/songs/SongData.h"

namespace pulselane {

/// What one run plays.
struct EnterGameConfig {
  EnterGameConfig() = default;
  EnterGameConfig(int soundId, int sceneId, int playerId);

  /// The song's record. Throws `KeyNotFoundError` when the catalogue had none.
  const SongData& Song() const;
  /// The `TrackData` and the `NoteData` record for the song's lanes. These throw for an unknown layout.
  int TrackId() const;
  int NoteId() const;

  int SoundId = 0;
  int SceneId = 0;
  int PlayerId = 0;
  std::shared_ptr<const SongData> songData;
};

}  // namespace pulselane
