#pragma once

#include <string>

#include "framework/core/ConfigBase.h"

namespace pulselane {

/// Where the song list comes from. A relative address lies in the streaming assets.
class GameConfig : public ConfigBase {
 public:
  static void Describe(TypeBuilder<GameConfig>& type);

  /// Throws `FileNotFoundError` when the build lacks the asset. Kept on purpose: the one way in, for the song list's
  /// download and the command line's song list, so that none of them meets a missing asset as a null.
  static GameConfig& Get();

  /// The address for this edition.
  const std::string& SongListUri() const;

  std::string Version = "v1.0.0";
  std::string NineSongListUri;
  std::string NineAndFiveSongListUri;
};

}  // namespace pulselane
