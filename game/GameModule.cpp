/*
 * Gathers the runtime descriptions of the game's types into one module named "GamePlay". The
 * includes and the list belong together: `TypeOf` takes the type itself as its argument, so a type
 * has to be declared by one of the headers above before it can be listed. One header may serve
 * several entries, as the tables and the domains show. Nothing is created or started here; the
 * function only fills in a description and returns it.
 */
#include "game/GameModule.h"

#include "game/data/UserManager.h"
#include "game/data/services/AdsMgr.h"
#include "game/data/services/AnalyzeMgr.h"
#include "game/data/services/ConfigCtrl.h"
#include "game/data/tables/Language.h"
#include "game/data/tables/Tables.h"
#include "game/play/effects/FlowLight.h"
#include "game/play/effects/SpectrumAudio.h"
#include "game/play/effects/SpectrumUI.h"
#include "game/play/lanes/TrackContent.h"
#include "game/play/notes/NoteViewConfig.h"
#include "game/play/player/NormalPlayerView.h"
#include "game/play/scenery/FirstMap.h"
#include "game/play/scenery/UVMap.h"
#include "game/play/scenery/UVMover.h"
#include "game/startup/Domains.h"
#include "game/startup/Launch.h"
#include "game/startup/RunDomains.h"
#include "game/startup/Window_Loading.h"
#include "game/windows/Window_Await.h"
#include "game/windows/Window_TopInfo.h"
#include "game/windows/developer/DebugCtrl.h"
#include "game/windows/developer/Test.h"
#include "game/windows/menu/Item_Sound.h"
#include "game/windows/menu/Window_Main.h"
#include "game/windows/run/Window_Countdown.h"
#include "game/windows/run/Window_Game.h"
#include "game/windows/run/Window_Over.h"
#include "game/windows/run/Window_Pause.h"
#include "game/windows/run/Window_Resurgence.h"
#include "game/windows/settings/Window_AdjustSongDelay.h"
#include "game/windows/settings/Window_Sensitivity.h"
#include "game/windows/settings/Window_Set.h"

namespace pulselane {

// The order of the list is part of its meaning, above all for the start classes at its head.
// `UserManager` comes after `AdsMgr`, `AnalyzeMgr` and `ConfigCtrl`, so its start follows theirs,
// and sorting the entries by name would change that. The headings inside the list are for the
// reader alone: the result is one flat sequence, and moving an entry to another group also changes
// its place in the scan.
Module GameModule() {
  // The entries are addresses of type descriptions, not copies. The two members are named in the
  // order in which `Module` declares them, which designated initializers require.
  return {
      .Name = "GamePlay",
      .Types =
          {
              // Start classes, which start in this order
              &TypeOf<AdsMgr>(),
              &TypeOf<AnalyzeMgr>(),
              &TypeOf<ConfigCtrl>(),
              &TypeOf<UserManager>(),

              // Start-up and domains
              &TypeOf<Launch>(),
              &TypeOf<Window_Loading>(),
              &TypeOf<EmptyDomain>(),
              &TypeOf<CheckResDomain>(),
              &TypeOf<MainSceneDomain>(),
              &TypeOf<GameDomain>(),
              &TypeOf<SensitivityDomain>(),

              // Tables
              &TypeOf<OtherConfig>(),
              &TypeOf<NoteData>(),
              &TypeOf<PlayerData>(),
              &TypeOf<SceneData>(),
              &TypeOf<TrackData>(),
              &TypeOf<SoundData>(),
              &TypeOf<LanguageData>(),
              &TypeOf<Language>(),

              // Lanes, notes and the character
              &TypeOf<FiveTrackContent>(),
              &TypeOf<NineTrackContent>(),
              &TypeOf<FiveTrack>(),
              &TypeOf<NineTrack>(),
              &TypeOf<NoteViewConfig>(),
              &TypeOf<NormalPlayerView>(),
              &TypeOf<ParticlesPlayer>(),

              // Scenery and effects
              &TypeOf<FirstMap>(),
              &TypeOf<UVMap>(),
              &TypeOf<UVMover>(),
              &TypeOf<FlowLight>(),
              &TypeOf<SpectrumAudio>(),
              &TypeOf<SpectrumUI>(),

              // Windows of a run
              &TypeOf<Window_Game>(),
              &TypeOf<Window_Pause>(),
              &TypeOf<Window_Countdown>(),
              &TypeOf<Window_Resurgence>(),
              &TypeOf<Window_Over>(),
              &TypeOf<Window_Await>(),

              // Menus
              &TypeOf<Window_TopInfo>(),
              &TypeOf<Window_Main>(),
              &TypeOf<Item_Sound>(),
              &TypeOf<Window_Set>(),
              &TypeOf<Window_Sensitivity>(),
              &TypeOf<Window_AdjustSongDelay>(),

              // Developer components
              &TypeOf<DebugCtrl>(),
              &TypeOf<Test>(),
          },
  };
}

}  // namespace pulselane
