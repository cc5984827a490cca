#include "game/windows/run/Window_Resurgence.h"

#include "engine/host/Clock.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/graphics/Label.h"
#include "framework/Runtime/UI/views/UIManager.h"
#include "framework/Runtime/UI/widgets/CustomButton.h"
#include "game/data/services/AdsMgr.h"
#include "game/play/player/PlayerModel.h"
#include "game/play/run/GameCtrl.h"
#include "game/windows/Visits.h"
#include "game/windows/run/Window_Countdown.h"
#include "game/windows/run/Window_Game.h"
#include "game/windows/run/Window_Over.h"
#include "game/windows/run/Window_Pause.h"

namespace pulselane {
namespace {

constexpr Visits<Window_Resurgence> kReviveVisits{"resurgence"};
constexpr char kVideoPosition[] = "reborn";
constexpr int kInvincibleMs = 2000;

}  // namespace

Window_ResurgenceVM::Window_ResurgenceVM(float percent, int SongId)
    : percents(fmt::format("{}%", WholePercent(Clamp01(percent)))), GameProgres(percent), musicId(SongId) {}

void Window_Resurgence::Describe(TypeBuilder<Window_Resurgence>& type) {
  type.Base<View>()
      .Attribute(UIAttribute("Window_Resurgence"))
      .Field("BackBtn", &Window_Resurgence::BackBtn, TransformPath("Bg/BackBtn"))
      .Field("ProgressBar", &Window_Resurgence::ProgressBar, TransformPath("Bg/ProgressTime/ProgressBar"))
      .Field("DownTime", &Window_Resurgence::DownTime, TransformPath("Bg/ProgressTime/DownTime"))
      .Field("ContinueBtn", &Window_Resurgence::ContinueBtn, TransformPath("Bg/ContinueBtn"))
      .Field("PercentText", &Window_Resurgence::PercentText, TransformPath("Bg/PercentBg/PercentText"));
}

void Window_Resurgence::Start() { kReviveVisits.Count(); }

void Window_Resurgence::OnVmChange() {
  const auto& vm = Vm<Window_ResurgenceVM>();
  Binding.BindCommand(BackBtn, [this] { close(); });
  Binding.BindCommand(ContinueBtn, [this] { PlayVideo(); });
  ProgressBar->SetFillAmount(0);
  Binding.Bind(DownTime, vm.Times);
  Binding.BindData(vm.Progress, [this](float share) { ProgressBar->SetFillAmount(share); });
  Binding.Bind(PercentText, vm.percents);
}

// The offer stands for one more step after the text has reached 0.
void Window_Resurgence::SetTimes() {
  if (!GetViewModel()) return;
  auto& vm = Vm<Window_ResurgenceVM>();
  stepLeft_ -= Clock::DeltaTime();
  offerLeft_ -= Clock::DeltaTime();
  vm.Progress.SetValue(offerLeft_ / kOfferSeconds);
  if (stepLeft_ > 0) return;
  if (vm.Times.Value() <= 0) {
    vm.Times.SetValue(0);
    vm.Progress.SetValue(0);
    return close();
  }
  vm.Times.SetValue(vm.Times.Value() - 1);
  stepLeft_ = 1;
}

void Window_Resurgence::close() {
  const auto& vm = Vm<Window_ResurgenceVM>();
  const std::shared_ptr<GameCtrl> run = vm.Run();
  const int songId = vm.musicId.Value();
  Close();
  run->GameEnd(false);
  run->GameState.SetValue(GameState::End);
  UIManager::Ins().OpenAsync<Window_Over>(std::make_shared<Window_OverVM>(songId));
  // Kept on purpose: with the in-game window go the run's other overlays, also one still loading, as each would act
  // on a run that has ended.
  UIManager::Ins().CloseOnceOpen<Window_Game, Window_Pause, Window_Countdown>();
}

void Window_Resurgence::PlayVideo() {
  kReviveVisits.LogEvent("click_adrevive", Vm<Window_ResurgenceVM>().musicId.Value());
  AdsMgr::ShowVideo(kVideoPosition, [weakOffer = WeakFrom(this)]() -> std::string {
    // Kept on purpose: a reward that comes once the offer has ended would revive a run that is over.
    const auto offer = weakOffer.lock();
    if (!offer || offer->IsEnded()) return {};
    offer->Revive();
    return kVideoPosition;
  });
}

void Window_Resurgence::Revive() {
  const auto& vm = Vm<Window_ResurgenceVM>();
  // This event spells its attribute "sond_id", and the reports that are built on it rely on that.
  AnalyzeMgr::LogEvent("click_adrevive_success", {{"sond_id", SongData::AnalyticsIdOf(vm.musicId.Value())},
                                                  {"scene_id", kReviveVisits.SceneId()}});
  PlayerModel& player = *vm.Run()->Player();
  player.Resurgence();
  // Kept on purpose: given here rather than in the countdown's action: only play uses it up, so it outlasts the
  // countdown, and a pause that cuts the countdown short, and drops its action, does not leave the revived player
  // without it.
  player.SetInvincible(kInvincibleMs);
  const std::shared_ptr<GameCtrl> run = vm.Run();
  UIManager::Ins().OpenAsync<Window_Countdown>(
      std::make_shared<Window_CountdownVM>(vm.context, [run] { run->UnPause(); }));
  Close();
}

}  // namespace pulselane
