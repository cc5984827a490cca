/*
 * Plays a group of particle systems as one effect, tinted by the run's colour theme or its
 * drop-time colours. Init collects the systems, settles the duration and subscribes to the run;
 * PlayParticle refreshes the tints, shows the object and schedules Finish, which destroys it or
 * calls back as Init was told. The last state received decides which colour set applies.
 */
#include "game/play/player/ParticlesPlayer.h"

#include <algorithm>

#include "base/reflection/TypeBuilder.h"
#include "engine/render/motion/ParticleSystem.h"
#include "framework/services/scene/GameObjectExtension.h"
#include "game/play/run/GameCtrl.h"
#include "game/play/run/Themes.h"

namespace pulselane {

void ParticlesPlayer::RenderToListColor::Describe(TypeBuilder<RenderToListColor>& type) {
  type.Field("Renderer", &RenderToListColor::Renderer).Field("Colors", &RenderToListColor::Colors);
}

void ParticlesPlayer::RenderToColor::Describe(TypeBuilder<RenderToColor>& type) {
  type.Field("Renderer", &RenderToColor::Renderer).Field("Color", &RenderToColor::Color);
}

void ParticlesPlayer::Describe(TypeBuilder<ParticlesPlayer>& type) {
  type.Base<Behaviour>()
      .Field("NormalColorDic", &ParticlesPlayer::NormalColorDic)
      .Field("DropTimeColorDic", &ParticlesPlayer::DropTimeColorDic);
}

void ParticlesPlayer::Init(std::optional<float> time, float scale, float speed, bool autoDestroy,
                           std::function<void()> onFinish, bool forceInit) {
  // The first Init wins: without forceInit, a later call changes nothing, not even the callback.
  if (isInit_ && !forceInit) return;
  if (!isInit_) particleSystems_ = Owner().GetComponentsInChildren<ParticleSystem>(/*includeInactive=*/true);

  for (const auto& system : particleSystems_) system->StartSizeMultiplier *= scale;
  onFinish_ = std::move(onFinish);
  GetTransform()->SetLocalScale(GetTransform()->LocalScale() * scale);
  Owner().SetActive(false);
  autoDestroy_ = autoDestroy;

  if (time) {
    duration_ = *time;
  } else {
    // The effect lasts as long as its longest system: durations of 0.5 and 1.2 give 1.2.
    duration_ = 0;
    for (const auto& system : particleSystems_) {
      duration_ = std::max(duration_, system->Duration);
      system->VelocityMultiplier.x += speed;
    }
  }
  isInit_ = true;
  JoinRun();
}

void ParticlesPlayer::JoinRun() {
  run_ = RunHandle::Current();
  // Outside a run there is nothing to follow, and the materials keep their tints.
  if (!run_) return;
  stateListener_ = run_->GameState.AddListener([this](GameState state) { OnGameStateChanged(state); });
  themeListener_ = run_->CurrentColorThemeIndex.AddListener([this](int index) { OnColorThemeChanged(index); });
}

void ParticlesPlayer::PlayParticle() {
  // Takes effect only for a player that nobody has set up, which then destroys itself when it
  // finishes.
  Init(std::nullopt, 1, 1, /*autoDestroy=*/true, nullptr, /*forceInit=*/false);
  if (run_) {
    OnGameStateChanged(state_);
    // Does nothing in drop time, and covers the states for which the call above sets no colours.
    OnColorThemeChanged(run_->CurrentColorThemeIndex.Value());
  }
  Owner().SetActive(true);
  for (const auto& system : particleSystems_) {
    if (system->IsPlaying()) system->Stop();
    system->Play();
  }
  GameObjectExtension::Delay(this, duration_, [this] { Finish(); });
}

void ParticlesPlayer::Finish() {
  if (autoDestroy_) Destroy(GetSceneObject());
  if (onFinish_) onFinish_();
}

void ParticlesPlayer::StopParticle() {
  for (const auto& system : particleSystems_) system->Stop();
  Destroy(GetSceneObject());
}

void ParticlesPlayer::OnColorThemeChanged(int index) {
  // Drop-time colours outrank the theme; a theme change made meanwhile shows on the return to
  // normal time, which reads the current index.
  if (state_ == GameState::DropTime) return;
  for (const auto& [renderer, colors] : NormalColorDic) {
    Color& tint = renderer->GetMaterial()->Tint;
    tint = ThemeColor(colors, index, tint);
  }
}

// Kept on purpose: outside a run there is no theme to go back to, so a return to normal time leaves the colours.
void ParticlesPlayer::OnGameStateChanged(GameState state) {
  // Stored before the tints are set: OnColorThemeChanged would return early if this still held
  // DropTime.
  state_ = state;
  if (state == GameState::DropTime) {
    for (const auto& [renderer, color] : DropTimeColorDic) renderer->GetMaterial()->Tint = color;
  } else if (state == GameState::NormalTime && run_) {
    OnColorThemeChanged(run_->CurrentColorThemeIndex.Value());
  }
}

void ParticlesPlayer::OnDestroy() {
  // Both listeners capture this object, so they must not outlive it. Until then they stay on, even
  // while it is hidden.
  stateListener_.Reset();
  themeListener_.Reset();
}

}  // namespace pulselane
