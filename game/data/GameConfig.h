#pragma once

#include <string>

#include "framework/core/ConfigBase.h"

namespace pulselane {

/// Where the song list comes from. A relative address lies in the streaming assets.
class GameConfig : public ConfigBase {
 public:
  static void Describe(TypeBuilder<GameConfig>& type);

  /// Throws `FileNotFoundError` when the build lacks the asset.
  static GameConfig& Get();

  /// The address for this edition.
  const std::string& SongListUri() const;

  std::string Version = "v1.0.0";
  std::string NineSongListUri;
  std::string NineAndFiveSongListUri;
};

}  // namespace pulselane
