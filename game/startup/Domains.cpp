#include "game/startup/Domains.h"

#include "base/text/Numbers.h"
#include "engine/device/SystemInfo.h"
#include "framework/Runtime/UI/views/UIManager.h"
#include "framework/asynchronous/Await.h"
#include "framework/core/ConfigManager.h"
#include "framework/core/GameLoop.h"
#include "framework/services/assets/Res.h"
#include "framework/services/log/Log.h"
#include "framework/services/scene/GameObjectExtension.h"
#include "game/data/UserManager.h"
#include "game/data/services/AnalyzeMgr.h"
#include "game/data/songs/SongManager.h"
#include "game/startup/RunDomains.h"
#include "game/startup/Window_Loading.h"
#include "game/windows/RunStart.h"
#include "game/windows/Window_Await.h"
#include "game/windows/Window_TopInfo.h"
#include "game/windows/menu/Window_Main.h"
#include "game/windows/run/Window_Game.h"
#include "game/windows/run/Window_Over.h"
#include "game/windows/run/Window_Pause.h"
#include "game/windows/run/Window_Resurgence.h"
#include "game/windows/settings/Window_AdjustSongDelay.h"
#include "game/windows/settings/Window_Set.h"

namespace pulselane {
namespace {

void MoveOnToMainScene() {
  GameObjectExtension::Delay(GameLoop::Ins(), [] { DomainManager::Ins().BeginNavTo(DomainEnum::MainScene); });
}

}  // namespace

void DomainBase::Describe(TypeBuilder<DomainBase>& type) {
  type.Interface<IDomain>().Property("Name", &DomainBase::Name, &DomainBase::SetName);
}

bool IsCurrentDomain(DomainEnum domain) {
  const auto& current = DomainManager::Ins().CurrentDomain();
  return current && current->Name() == static_cast<int>(domain);
}

void EmptyDomain::Describe(TypeBuilder<EmptyDomain>& type) {
  type.Base<DomainBase>().Attribute(DomainAttribute(DomainEnum::Empty));
}

void CheckResDomain::Describe(TypeBuilder<CheckResDomain>& type) {
  type.Base<DomainBase>().Attribute(DomainAttribute(DomainEnum::CheckRes));
}

void CheckResDomain::BeginEnter(Any) { CheckResources(); }

// Kept on purpose: the tables load in frames of their own, and a song list read from the device can be ready sooner:
// the menu or the first run would then read an empty `OtherConfig` and place every note at time 0. So the move on waits
// for them too; the start events go out as soon as the catalogue is ready.
Task<> CheckResDomain::CheckResources() {
  co_await SongManager::InitSong();
  AnalyzeMgr::LogEvent("get_start_app");
  AnalyzeMgr::LogEvent("get_ram", {{"val", NumberText(SystemInfo::SystemMemorySize() / 1024.0)}});
  ConfigManager& tables = ConfigManager::Ins();
  tables.Loaded() ? MoveOnToMainScene() : tables.AddLoadedCallback(MoveOnToMainScene);
}

void MainSceneDomain::Describe(TypeBuilder<MainSceneDomain>& type) {
  type.Base<DomainBase>().Attribute(DomainAttribute(DomainEnum::MainScene));
}

void MainSceneDomain::BeginEnter(Any) {
  if (std::exchange(firstEnterGame_, false)) {
    EnterGame();
  } else {
    OpenMenu();
  }
  Window_Loading::Ins()->DeleteWindow();
}

void MainSceneDomain::OpenMenu() {
  AnalyzeMgr::LogEvent("show_Main");
  UIManager::Ins().OpenAsync<Window_TopInfo>();
  UIManager::Ins().OpenAsync<Window_Main>();
}

// Kept on purpose: a last song that has left the catalogue would fail the run at every start, so it is forgotten, and
// the menu opens as at a later entry. One that is not on the device is fetched first, under the overlay, as the menu
// would. The in-game window's template is read during the wait, which it outlasts, so that the run opens the window at
// once; left to the run, its reading would delay the run by two frames.
//
// Kept on purpose: a curtain with the turning logo stands in for the splash, which is gone as this entry begins, until
// the waiting overlay is up. Without it a player sees, at every launch, six frames of bare backdrop and then the
// unbuilt in-game window for one frame before the overlay covers it.
Task<> MainSceneDomain::EnterGame() {
  const Handle<SceneObject> curtain = Res::Default()->Instantiate("Curtain");
  UIManager::Ins().Preload<Window_Game>();
  co_await RealTimeDelay(std::chrono::milliseconds(100));
  UserManager& profile = *UserManager::Ins();
  const int songId = profile.LastSongId.Value();
  if (!SongData::GetById(songId)) {
    Log::Warning("The last played song", songId, "is no longer in the catalogue, so the menu opens instead.");
    profile.LastSongId.SetValue(UserManager::kDefaultLastSongId);
    Destroy(curtain);
    OpenMenu();
    co_return;
  }

  if (SongManager::CheckSongDownloadState(songId) != DownloadState::Downloaded) {
    const Task<bool> covered = CoverRunStart(songId, SongManager::DownloadSong(songId));
    WaitUntil overlayIsUp([&covered] { return UIManager::Ins().Get<Window_Await>() || covered.IsDone(); });
    co_await overlayIsUp;
    Destroy(curtain);
    // A failed download has shown its toast.
    if (co_await covered) {
      GameDomain::Play(songId);
    } else {
      OpenMenu();
    }
    co_return;
  }

  CoverRunStart(songId);
  GameDomain::Play(songId);
  WaitUntil overlayIsUp([] { return UIManager::Ins().Get<Window_Await>() || !GameDomain::IsBuilding(); });
  co_await overlayIsUp;
  Destroy(curtain);
}

// Kept on purpose: windows still loading are closed as soon as they open, so that none of the menu appears over the run
// that follows.
void MainSceneDomain::BeginExit() {
  UIManager& windows = UIManager::Ins();
  windows.CloseOnceOpen<Window_Main>();
  windows.Close<Window_Await>();  // one that is still loading covers the run that this exit leads to
  windows.CloseOnceOpen<Window_Over, Window_Pause, Window_Resurgence, Window_Set, Window_AdjustSongDelay,
                        Window_TopInfo>();
}

}  // namespace pulselane
