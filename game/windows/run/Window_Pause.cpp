#include "game/windows/run/Window_Pause.h"

#include "framework/Runtime/UI/widgets/CustomButton.h"
#include "game/play/run/GameCtrl.h"
#include "game/startup/RunDomains.h"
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
  Binding.BindCommand(BackBtn, [this] { Quit(); });
  Binding.BindCommand(ResumeBtn, [this] { Back(); });
  Binding.BindCommand(RestartBtn, [this] { Resume(); });
}

void Window_Pause::Back() {
  Close();
  Window_Countdown::ResumeRun(Vm<Window_PauseVM>().Run());
}

void Window_Pause::Resume() {
  const int songId = Vm<Window_PauseVM>().SoundId;
  Close();
  AnalyzeMgr::LogEvent("gt_btn_play", {{"position", "pause_restart"}});
  GameDomain::Play(songId);
  kPauseVisits.LogEvent("show_Ingame", songId);
}

void Window_Pause::Quit() {
  Close();
  Vm<Window_PauseVM>().Run()->GameEnd(false);
  DomainManager::Ins().BeginNavTo(DomainEnum::MainScene);
}

}  // namespace pulselane
