#include "game/startup/RunDomains.h"

#include "framework/Runtime/UI/views/UIManager.h"
#include "framework/asynchronous/Await.h"
#include "game/data/FailureToast.h"
#include "game/data/UserManager.h"
#include "game/play/player/PlayerModel.h"
#include "game/play/run/GameCtrl.h"
#include "game/windows/Window_Await.h"
#include "game/windows/run/Window_Game.h"
#include "game/windows/settings/Window_Sensitivity.h"

namespace pulselane {
namespace {

constexpr int kPracticeSongId = 1;
constexpr float kPracticeLeadSeconds = 0.5f;

EnterGameConfig RunOf(int songId) {
  const auto profile = UserManager::Ins();
  return {songId, profile->SceneId.Value(), profile->PlayerId.Value()};
}

void RetreatToMenu() {
  DomainManager::Ins().BeginNavTo(DomainEnum::MainScene);
  UIManager::Ins().Close<Window_Await>();
  FailureToast::Show("run_failed", 56);
}

}  // namespace

// Kept on purpose: the controller is made and held before the window opens, so that an exit during the opening finds
// the run and removes its context; and a run that cannot be built leads to the menu with a toast.
Task<> RunDomain::Enter(EnterGameConfig config) {
  const auto context = std::make_shared<GameContext>();
  Context::AddContext(context);
  const auto run = gameCtrl_ = std::make_shared<GameCtrl>();
  context->Set(run);

  try {
    const Task<> build = Build(run, config);
    co_await build;
    isLoad_ = true;
    co_return;
  } catch (const std::exception& error) {
    if (gameCtrl_ != run) co_return;
    Log::Error("Song", config.SoundId, "cannot be played:", error);
  }

  // The failure may have come within the navigation that led here, which has to return before another begins.
  const WaitUntil entered([this] { return !gameCtrl_ || DomainManager::Ins().CurrentDomain().get() == this; });
  co_await entered;
  if (gameCtrl_ == run) RetreatToMenu();
}

void RunDomain::RequireStillOn(const std::shared_ptr<GameCtrl>& run) const {
  if (gameCtrl_ != run) throw OperationCanceledError();
}

// Kept on purpose: `IsLoad` goes back to false for the practice run too, so that a later entry does not count as loaded
// before its run has started.
void RunDomain::BeginExit() {
  const auto run = std::exchange(gameCtrl_, nullptr);
  if (!run) return;
  run->Dispose();
  CloseWindows();
  Context::RemoveContext<GameContext>();
  isLoad_ = false;
}

void GameDomain::Describe(TypeBuilder<GameDomain>& type) {
  type.Base<DomainBase>().Attribute(DomainAttribute(DomainEnum::Game));
}

void GameDomain::Play(int songId) {
  DomainManager& navigator = DomainManager::Ins();
  if (IsCurrentDomain(DomainEnum::Game) || IsCurrentDomain(DomainEnum::Sensitivity))
    navigator.BeginNavTo(DomainEnum::Empty);
  navigator.BeginNavTo(DomainEnum::Game, RunOf(songId));
}

bool GameDomain::IsBuilding() {
  const auto self = std::dynamic_pointer_cast<GameDomain>(DomainManager::Ins().GetDomain(DomainEnum::Game));
  return self && self->Run() && !self->IsLoad();
}

// Like every failure of an entry, wrong data is logged and does not reach the navigator.
void GameDomain::BeginEnter(Any data) {
  Debug::Guard([&] {
    const auto* config = data.Find<EnterGameConfig>();
    if (!config) throw ArgumentError("传入的信息有误");
    Enter(*config);
  });
}

Task<> GameDomain::Build(std::shared_ptr<GameCtrl> run, EnterGameConfig config) {
  const ViewResult opening = UIManager::Ins().OpenAsync<Window_Game>();
  const std::shared_ptr<View> window = co_await opening;
  RequireStillOn(run);
  const Task<> play = run->Play(config);
  co_await play;
  window->SetVm(std::make_shared<Window_GameVM>(config.SoundId, run->Player()->PlayerView()));
}

// Kept on purpose: beyond the in-game window and the result, the pause, countdown and revive overlays close too, and
// windows still loading close once they open: none may outlive the run that it acts on.
void GameDomain::CloseWindows() { CloseRunWindows(); }

void SensitivityDomain::Describe(TypeBuilder<SensitivityDomain>& type) {
  type.Base<DomainBase>().Attribute(DomainAttribute(DomainEnum::Sensitivity));
}

void SensitivityDomain::BeginEnter(Any) { Enter(RunOf(kPracticeSongId)); }

// The panel's opening is not awaited. The run's player model is made once its loads have come, on a later frame, when
// this domain is the current one: that is what gives the practice run a player who cannot die.
Task<> SensitivityDomain::Build(std::shared_ptr<GameCtrl> run, EnterGameConfig config) {
  UIManager::Ins().OpenAsync<Window_Sensitivity>();
  const Task<> play = run->Play(config);
  co_await play;
  const WaitForSeconds lead(kPracticeLeadSeconds);
  co_await lead;
  RequireStillOn(run);
  run->RunGame();
}

void SensitivityDomain::CloseWindows() { UIManager::Ins().CloseOnceOpen<Window_Sensitivity>(); }

}  // namespace pulselane
