#pragma once

#include <filesystem>
#include <string>

#include "engine/host/Application.h"

namespace pulselane {

/// What a device or a build would otherwise decide. Empty values leave the defaults.
struct GameOptions {
  std::filesystem::path DataFolder;
  /// Replaces both addresses of `GameConfig`.
  std::string SongList;
  std::string TuningHost;
  /// Reports a phone platform, so that advertising and analytics run.
  bool Phone = false;
  /// Adds the console and the developer components to the first scene.
  bool Dev = false;
};

/// The application that the game needs, on any host.
ApplicationSettings SettingsFor(const GameOptions& options);

/// Loads the first scene into an application that was made with `SettingsFor`.
void StartGame(const GameOptions& options);

}  // namespace pulselane
