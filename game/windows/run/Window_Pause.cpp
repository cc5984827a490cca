/*
 * Ends a pause in one of three ways, each tied to a button: on through a countdown, over again
 * from the start, or out to the main menu. Each way copies what it needs from the view model,
 * closes the window, and then works on the run or the navigator with those copies.
 */
#include "game/windows/run/Window_Pause.h"

#include "framework/Runtime/UI/views/UIManager.h"
#include "framework/Runtime/UI/widgets/CustomButton.h"
#include "framework/core/DomainManager.h"
#include "game/data/UserManager.h"
#include "game/data/services/AnalyzeMgr.h"
#include "game/play/run/GameCtrl.h"
#include "game/startup/DomainEnum.h"
#include "game/windows/Visits.h"
#include "game/windows/run/Window_Countdown.h"

namespace pulselane {
namespace {

constexpr Visits<Window_Pause> kPauseVisits{"pause"};

}  // namespace

void Window_Pause::Describe(TypeBuilder<Window_Pause>& type) {
  type.Base<View>()
      .Attribute(UIAttribute("Window_Pause"))
      .Field("BackBtn", &Window_Pause::BackBtn, TransformPath("Bg/BackBtn"))
      .Field("ResumeBtn", &Window_Pause::ResumeBtn, TransformPath("Bg/ResumeBtn"))
      .Field("RestartBtn", &Window_Pause::RestartBtn, TransformPath("Bg/RestartBtn"));
}

void Window_Pause::Start() { kPauseVisits.Count(); }

void Window_Pause::OnVmChange() {
  // The names cross over here: BackBtn quits, ResumeBtn calls Back, and RestartBtn calls Resume.
  Binding.BindCommand(BackBtn, [this] { Quit(); });
  Binding.BindCommand(ResumeBtn, [this] { Back(); });
  Binding.BindCommand(RestartBtn, [this] { Resume(); });
}

// Each command takes what it needs from the view model before closing, which lets go of it.

void Window_Pause::Back() {
  const auto& vm = Vm<Window_PauseVM>();
  const std::shared_ptr<GameContext> context = vm.context;
  const std::shared_ptr<GameCtrl> run = vm.Run();
  Close();
  // The run is not unpaused here: that is left to the countdown's action, whose captured pointer
  // keeps the run alive until then.
  UIManager::Ins().OpenAsync<Window_Countdown>(
      std::make_shared<Window_CountdownVM>(context, [run] { run->UnPause(); }));
}

void Window_Pause::Resume() {
  const int songId = Vm<Window_PauseVM>().SoundId.Value();
  Close();
  DomainManager& navigator = DomainManager::Ins();
  navigator.BeginNavTo(DomainEnum::Empty);
  AnalyzeMgr::LogEvent("gt_btn_play", {{"position", "pause_restart"}});
  const auto profile = UserManager::Ins();
  // The song is the paused run's; the scene and the player are read from the profile at this
  // moment.
  navigator.BeginNavTo(DomainEnum::Game, EnterGameConfig(songId, profile->SceneId.Value(), profile->PlayerId.Value()));
  kPauseVisits.LogEvent("show_Ingame", songId);
}

void Window_Pause::Quit() {
  const std::shared_ptr<GameCtrl> run = Vm<Window_PauseVM>().Run();
  Close();
  // The run is ended before the navigation starts, and no result window is opened here.
  run->GameEnd(false);
  DomainManager::Ins().BeginNavTo(DomainEnum::MainScene);
}

}  // namespace pulselane
