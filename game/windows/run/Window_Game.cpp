#include "game/windows/run/Window_Game.h"

#include <cmath>

#include "engine/host/Clock.h"
#include "engine/ui/graphics/Image.h"
#include "framework/Runtime/UI/views/UIManager.h"
#include "framework/Runtime/UI/widgets/CustomButton.h"
#include "framework/core/GameLoop.h"
#include "framework/services/scene/GameObjectExtension.h"
#include "game/data/UserManager.h"
#include "game/data/services/AdsMgr.h"
#include "game/data/tables/Tables.h"
#include "game/play/player/PlayerModel.h"
#include "game/play/run/GameCtrl.h"
#include "game/windows/Visits.h"
#include "game/windows/run/HudEffects.h"
#include "game/windows/run/Window_Countdown.h"
#include "game/windows/run/Window_Over.h"
#include "game/windows/run/Window_Pause.h"
#include "game/windows/run/Window_Resurgence.h"

namespace pulselane {
namespace {

using GameObjectExtension::ActiveHide;
using GameObjectExtension::ActiveShow;

constexpr Visits<Window_Game> kGameVisits{"prepare"};

template <class T>
Subscription Mirror(const ObservableProperty<T>& source, ObservableProperty<T>& mirror) {
  return source.AddListener([&mirror](const T& value) { mirror.SetValue(value); });
}

constexpr float kShakeStartScale = 0.8f;
constexpr float kShakePeakScale = 1.2f;
constexpr float kShakeSeconds = 0.3f;

}  // namespace

Window_GameVM::Window_GameVM(int soundId, Handle<IPlayerView> playerView)
    : MaxEnergy(OtherConfig::Int(OtherConfig::kMaxEnergy)), PlayerView(std::move(playerView)), musicId(soundId) {
  const GameCtrl& run = *Run();
  mirrors_.push_back(Mirror(run.Energy, Energy));
  mirrors_.push_back(Mirror(run.ContinuousHitCount, ContinuousHitCount));
  mirrors_.push_back(Mirror(run.Score, Score));
  mirrors_.push_back(run.CurrentSoundTime.AddListener(
      [this, &run](float time) { Progress.SetValue(time / run.TotalSoundTime.Value()); }));
  mirrors_.push_back(Mirror(run.GameState, GameState));
  mirrors_.push_back(Mirror(run.Player()->CurrentHp, CurrentHp));
  mirrors_.push_back(Mirror(run.Player()->MaxHp, MaxHp));
}

void Window_Game::Describe(TypeBuilder<Window_Game>& type) {
  type.Base<View>()
      .Attribute(UIAttribute("Window_Game"))
      .Field("Item_HpTemplate", &Window_Game::Item_HpTemplate, TransformPath("HP/HpContent/Item_HpTemplate"))
      .Field("TxtHp", &Window_Game::TxtHp, TransformPath("HP/TxtHp"))
      .Field("ImgEnergy", &Window_Game::ImgEnergy, TransformPath("Energy/ImgEnergy"))
      .Field("TxtScore", &Window_Game::TxtScore, TransformPath("TxtScore"))
      .Field("TxtAddScore", &Window_Game::TxtAddScore, TransformPath("TxtAddScore"))
      .Field("TxtPerfectCount", &Window_Game::TxtPerfectCount, TransformPath("ImgPerfect/TxtPerfectCount"))
      .Field("ImgPerfect", &Window_Game::ImgPerfect, TransformPath("ImgPerfect"))
      .Field("ImgGameProgress", &Window_Game::ImgGameProgress, TransformPath("Progress/ImgGameProgress"))
      .Field("ImgEnergyEffect", &Window_Game::ImgEnergyEffect, TransformPath("EnergyCollectionEffect/Effect"))
      .Field("ImgDropTime", &Window_Game::ImgDropTime, TransformPath("ImgDropTime"))
      .Field("PauseBtn", &Window_Game::PauseBtn, TransformPath("PauseBtn"))
      .Field("CloseHintBtn", &Window_Game::CloseHintBtn, TransformPath("HandleHint/CloseHintBtn"))
      .Field("HandleHint", &Window_Game::HandleHint, TransformPath("HandleHint"))
      .Field("BtnGuide", &Window_Game::BtnGuide, TransformPath("Guide/BtnGuide"))
      .Field("GuideContent", &Window_Game::GuideContent, TransformPath("Guide"))
      .Method("EndGame", &Window_Game::EndGame, SubscriberAttribute(GameContext::kGameEnd))
      .Method("PlayerDead", &Window_Game::PlayerDead, SubscriberAttribute(GameContext::kPlayerDead));
}

Window_Game::Window_Game() = default;
Window_Game::~Window_Game() = default;

void Window_Game::Start() {
  effects_ = std::make_unique<HudEffects>(*this);
  // Kept on purpose: the opening is counted at once, without a frame's wait first: the banner's place is taken from its
  // anchors as the effects are made, and the application pause is taken with the model, so nothing is left to wait for.
  kGameVisits.Count();
}

void Window_Game::OnHide() {
  applicationPause_.Reset();
  if (const auto* vm = dynamic_cast<Window_GameVM*>(GetViewModel().get())) vm->context->Message().Unregister(*this);
}

void Window_Game::OnVmChange() {
  const auto& vm = Vm<Window_GameVM>();
  vm.context->Message().Register(*this);
  // Kept on purpose: subscribed with the model, not at the first showing, so that a run sent to the background before
  // the window has a model cannot reach a pause without one.
  applicationPause_ = GameLoop::Ins()->OnApplicationPauseEvent.Add([this](bool pause) { OnPause(pause); });

  BindEnergy(vm);
  BindScore(vm);
  BindHealth(vm);
  Binding.BindData(vm.Progress, [this](float share) { ImgGameProgress->SetFillAmount(share); });
  Binding.BindData(vm.GameState, [this](GameState state) {
    // Kept on purpose: a run that is paused before its start puts its hint away, which the countdown would cover, until
    // it is back: a tap on a hint showing through would start the song under the pause overlay.
    if (state == GameState::Pause) ActiveHide(HandleHint);
    if (state == GameState::Prepare) ActiveShow(HandleHint);
    if (state == GameState::DropTime) MoveIn(ImgDropTime);
    if (state == GameState::NormalTime) MoveOut(ImgDropTime);
  });
  Binding.BindCommand(PauseBtn, [this] { Pause(); });
  // On the press, not the click, so that the same finger can go straight on into a drag.
  Binding.BindCommand(
      CloseHintBtn, [this] { CloseHint(); }, CloseHintBtn->OnDown);
  OfferGuide();
}

void Window_Game::BindEnergy(const Window_GameVM& vm) {
  Binding.BindData(vm.Energy, vm.MaxEnergy, [this](int energy, int maxEnergy) {
    if (energy > std::exchange(shownEnergy_, energy)) FlyEffect();
    ImgEnergy->SetFillAmount(static_cast<float>(energy) / static_cast<float>(maxEnergy));
  });
}

void Window_Game::BindScore(const Window_GameVM& vm) {
  Binding.BindData(vm.ContinuousHitCount, [this](int combo) {
    if (combo == 0) {
      ActiveHide(ImgPerfect);
      return;
    }
    PerfectDoShake();
    ActiveShow(ImgPerfect);
    TxtPerfectCount->SetText(fmt::format("X{}", combo));
  });
  Binding.BindData(vm.Score, [this](int score) {
    TxtScore->SetText(fmt::to_string(score));
    // Kept on purpose: the bind itself reports the score the run starts with; only a gain is worth a pop.
    const int gain = score - std::exchange(shownScore_, score);
    if (gain != 0) TxtAddScorePop(fmt::format("+{}", gain));
  });
}

void Window_Game::BindHealth(const Window_GameVM& vm) {
  for (const auto& icon : std::exchange(hpIcons_, {})) GameObjectExtension::DestroyGameObj(icon);
  const auto row = Item_HpTemplate->GetTransform()->Parent();
  const int count = vm.MaxHp.Value();
  for (int point = 0; point < count; ++point) {
    const auto icon = hpIcons_.emplace_back(ActiveShow(Instantiate(Item_HpTemplate, row)));
    // Kept on purpose: the tuning may give more health than the row has room for: the icons shrink, or they would run
    // off the screen.
    RectTransform& rect = *icon->GetTransform()->AsRect();
    rect.SetSize(glm::min(rect.GetRect().Size(), row->AsRect()->GetRect().width / static_cast<float>(count)));
  }
  Binding.BindData(vm.CurrentHp, [this](int health) { ShowHealth(health); });
}

// The filled icons are the last ones.
void Window_Game::ShowHealth(int health) {
  const int count = static_cast<int>(hpIcons_.size());
  TxtHp->SetText(fmt::format("{}/{}", health, count));
  for (int icon = 0; icon < count; ++icon) {
    hpIcons_[icon]->GetTransform()->GetChild(0)->GetSceneObject()->SetActive(icon >= count - health);
  }
}

void Window_Game::OfferGuide() {
  const bool isFirstPlay = UserManager::Ins()->FirstPlaySong.Value();
  GuideContent->GetSceneObject()->SetActive(isFirstPlay);
  if (!isFirstPlay) return;
  Binding.BindCommand(BtnGuide, [this] {
    ActiveHide(GuideContent);
    AnalyzeMgr::LogEvent("btn_guide_tap");
  });
  AnalyzeMgr::LogEvent("show_Guide");
}

Routine Window_Game::Shake(Handle<Transform> trans) {
  if (trans) trans->SetLocalScale(Vector3(kShakeStartScale));
  for (float time = 0; trans && time < kShakeSeconds;) {
    time += Clock::DeltaTime();
    const float phase = 2 * time / kShakeSeconds;
    const float scale = phase < 1 ? std::lerp(kShakeStartScale, kShakePeakScale, phase)
                                  : std::lerp(kShakePeakScale, 1.0f, Clamp01(phase - 1));
    trans->SetLocalScale(Vector3(scale));
    co_yield NextFrame;
  }
}

void Window_Game::TxtAddScorePop(std::string_view content) { effects_->PopScore(content); }

void Window_Game::FlyEffect() { effects_->SendSparks(Vm<Window_GameVM>().PlayerView); }

void Window_Game::PerfectDoShake() { effects_->PulseBadge(Shake(ImgPerfect->GetTransform())); }

void Window_Game::MoveIn(const Handle<RectTransform>& trans) { effects_->MoveBannerIn(trans); }

void Window_Game::MoveOut(const Handle<RectTransform>& trans) { effects_->MoveBannerOut(trans); }

void Window_Game::CloseHint() {
  const auto& vm = Vm<Window_GameVM>();
  if (vm.Run()->IsPaused()) return;
  ActiveHide(HandleHint);
  vm.Run()->RunGame();
  kGameVisits.LogEvent("click_taptoplay", vm.musicId.Value());
}

void Window_Game::Pause() {
  const auto& vm = Vm<Window_GameVM>();
  if (vm.CurrentHp.Value() <= 0 || vm.Run()->HasEnded()) return;
  vm.Run()->Pause();
  UIManager::Ins().CloseOnceOpen<Window_Countdown>();
  UIManager::Ins().OpenAsync<Window_Pause>(std::make_shared<Window_PauseVM>(vm.musicId.Value()));
}

void Window_Game::OnPause(bool pause) {
  if (pause && !AdsMgr::JustPlayAds()) Pause();
}

// Kept on purpose: the result replaces every window of the run, also an overlay that is still loading.
void Window_Game::EndGame(bool finish) {
  if (finish) Window_Over::ReplaceRunWindows(Vm<Window_GameVM>().musicId.Value());
}

void Window_Game::PlayerDead() {
  const auto& vm = Vm<Window_GameVM>();
  if (vm.Run()->HasEnded()) return;
  // Kept on purpose: a death after the end is ignored, and one that comes under the pause overlay or the countdown
  // replaces it, as a judgement that waits for the character's animation can land after a pause.
  UIManager::Ins().CloseOnceOpen<Window_Pause, Window_Countdown>();
  UIManager::Ins().OpenAsync<Window_Resurgence>(
      std::make_shared<Window_ResurgenceVM>(vm.Progress.Value(), vm.musicId.Value()));
}

}  // namespace pulselane
