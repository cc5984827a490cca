/*
 * Registers the configuration's fields by name and picks the song list address that fits the
 * running edition.
 */
#include "game/data/GameConfig.h"

#include "game/startup/Launch.h"

namespace pulselane {

void GameConfig::Describe(TypeBuilder<GameConfig>& type) {
  type.Base<ConfigBase>()
      .Field("Version", &GameConfig::Version)
      .Field("NineSongListUri", &GameConfig::NineSongListUri)
      .Field("NineAndFiveSongListUri", &GameConfig::NineAndFiveSongListUri);
}

GameConfig& GameConfig::Get() { return Require<GameConfig>(); }

// Gives a reference into this object, so it must not outlive it.
const std::string& GameConfig::SongListUri() const {
  return Launch::IsNine() ? NineSongListUri : NineAndFiveSongListUri;
}

}  // namespace pulselane
