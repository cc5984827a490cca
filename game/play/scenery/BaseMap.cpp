#include "game/play/scenery/BaseMap.h"

#include "base/reflection/TypeBuilder.h"
#include "framework/services/scene/TransformExtension.h"
#include "game/play/player/ParticlesPlayer.h"
#include "game/play/run/GameCtrl.h"

namespace pulselane {
namespace {

constexpr float kFlightDistance = 50;
constexpr float kFlightSeconds = 5;

}  // namespace

void BaseMap::Describe(TypeBuilder<BaseMap>& type) {
  type.Base<Behaviour>().Field("DropTimeShow", &BaseMap::DropTimeShow).Field("DropTimeMove", &BaseMap::DropTimeMove);
}

void BaseMap::OnCreate() {
  made_ = true;
  const std::shared_ptr<GameContext> run = GameContext::Current();
  context = run;
  // Kept on purpose: a context that holds no controller yet is joined as no run at all, rather than fail.
  const std::shared_ptr<GameCtrl> controller = run ? run->Get<GameCtrl>() : nullptr;
  if (!controller) return;
  try {
    stateListener_ = controller->GameState.AddListener([this](GameState state) { OnGameStateChanged(state); });
    themeListener_ = controller->CurrentColorThemeIndex.AddListener([this](int index) { OnColorThemeChanged(index); });
  } catch (...) {
    // Left half made, the map would throw again out of the run's next change of state.
    LeaveRun();
    failure_ = std::current_exception();
  }
}

void BaseMap::Dispose() {
  LeaveRun();
  Destroy(GetSceneObject());
}

void BaseMap::LeaveRun() {
  stateListener_.Reset();
  themeListener_.Reset();
}

void BaseMap::PrepareDropTimeShow(std::function<void()> onFinish) {
  if (DropTimeShow)
    DropTimeShow->GetComponent<ParticlesPlayer>()->Init(std::nullopt, 1, 1, false, std::move(onFinish), false);
}

void BaseMap::DropTimeGoShow() {
  if (DropTimeShow) {
    TransformExtension::PositionIdentity(DropTimeShow)->SetActive(true);
    DropTimeShow->GetComponent<ParticlesPlayer>()->PlayParticle();
  }
  if (DropTimeMove) {
    const auto toStart = [flier = DropTimeMove] { TransformExtension::PositionZ(flier, 0.0f); };
    // Kept on purpose: coming back from a pause starts the show again, while the earlier flight may still be under way:
    // it is ended, or the two would move the flier at once and its completion would set it back in the middle of the
    // new one.
    flight_.Kill();
    toStart();
    flight_ = Tween::MoveZ(DropTimeMove, kFlightDistance, kFlightSeconds).OnComplete(toStart);
  }
}

}  // namespace pulselane
