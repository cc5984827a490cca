/*
 * Carries one set of options into the application in two steps: settings before it is made, then
 * configuration overrides and the scenes once it exists.
 */
#include "game/startup/GameOptions.h"

#include "engine/assets/Resources.h"
#include "framework/FrameworkModule.h"
#include "game/GameModule.h"
#include "game/data/GameConfig.h"
#include "game/data/services/ServiceConfig.h"

namespace pulselane {

ApplicationSettings SettingsFor(const GameOptions& options) {
  ApplicationSettings settings;
  settings.Modules = {FrameworkModule(), GameModule()};
  settings.DataFolder = options.DataFolder;
  if (options.Phone) settings.ReportedPlatform = Platform::Android;
  return settings;
}

void StartGame(const GameOptions& options) {
  // Written before any scene loads, so that the launch scene's components cannot read the defaults
  // first.
  if (!options.SongList.empty()) {
    GameConfig::Get().NineSongListUri = options.SongList;
    GameConfig::Get().NineAndFiveSongListUri = options.SongList;
  }
  if (!options.TuningHost.empty()) ServiceConfig::Get().TuningHost = options.TuningHost;

  Resources::LoadScene("Scenes/Launch");
  // Additive, so that the launch scene stays loaded beside it.
  if (options.Dev) Resources::LoadScene("Scenes/Developer", LoadSceneMode::Additive);
}

}  // namespace pulselane
