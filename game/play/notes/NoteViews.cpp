#include "game/play/notes/NoteViews.h"

#include <algorithm>
#include <cmath>

#include "base/Debug.h"
#include "base/reflection/TypeBuilder.h"
#include "framework/services/scene/TransformExtension.h"
#include "game/data/tables/Tables.h"
#include "game/play/audio/AudioPlayer.h"
#include "game/play/chart/NoteModel.h"
#include "game/play/run/GameCtrl.h"
#include "game/play/run/Themes.h"

namespace pulselane {
namespace {

/// The depth at which the last stretch begins, and the border's scale at its two ends.
constexpr float kCloseDistance = 6;
constexpr float kBorderMaxScale = 1.8f;
constexpr float kBorderMinScale = 1.1f;

/// A tail that pointed straight away from the camera would hide behind its head.
constexpr Vector3 kHoldTilt{1, 1, 1};

}  // namespace

void BaseNoteView::Describe(TypeBuilder<BaseNoteView>& type) { type.Base<Component>().Interface<INoteView>(); }

void BaseNoteView::OnCreate() {
  run_ = RunHandle::Current();
  viewConfig_ = GetComponent<NoteViewConfig>();
}

void BaseNoteView::Init(std::shared_ptr<const NoteModel> model) {
  model_ = std::move(model);
  moveSpeed_ = OtherConfig::Float(OtherConfig::kSpawnDistance) /
               static_cast<float>(OtherConfig::Int(OtherConfig::kShowAheadTime));
}

const NoteModel& BaseNoteView::Model() const {
  if (!model_) throw NullReferenceError("The note view has not been given a note.");
  return *model_;
}

bool BaseNoteView::Arrived() const { return Model().Arrived(); }

int BaseNoteView::Track() const { return Model().TrackId(); }

// The hit comes early, and the song clock runs a song delay behind the sound, so neither the hit nor the arrival is the
// moment to start the sound: it is started on the song's own timeline, at the note's time.
void BaseNoteView::SoundIfHit(bool hit) const {
  if (!hit || Model().Obstacle() || !Model().TriggerFinish() || !run_->hitAudioPlayer) return;
  run_->hitAudioPlayer->PlayAlong(*run_->BgAudioPlayer(), Model().Time());
}

void BaseNoteView::GameUpdate(float /*deltaTime*/) {
  if (Arrived()) return;
  const float timeLeft = static_cast<float>(Model().Time()) - run_->CurrentSoundTime.Value();
  TransformExtension::PositionZ(GetTransform(), std::max(moveSpeed_ * timeLeft, 0.f));
}

void BaseNoteView::OnPoolAlloc() {
  GetTransform()->SetLocalScale(Vector3(1));
  stateListener_ = run_->GameState.AddListener([this](GameState state) { RefreshShowByGameState(state); });
  themeListener_ = run_->CurrentColorThemeIndex.AddListener([this](int index) { RefreshShowByColorTheme(index); });
}

Task<> BaseNoteView::OnPoolFree() {
  stateListener_.Reset();
  themeListener_.Reset();
  co_return;
}

void BaseNoteView::Release() { Destroy(GetSceneObject()); }

void ShortNoteView::Describe(TypeBuilder<ShortNoteView>& type) { type.Base<BaseNoteView>(); }

void ShortNoteView::OnCreate() {
  BaseNoteView::OnCreate();
  spawnDistance_ = static_cast<float>(OtherConfig::Int(OtherConfig::kSpawnDistance));
}

std::vector<ShortNoteView::Surface> ShortNoteView::SurfacesOf(const std::vector<Handle<Drawable>>& renderers) const {
  std::vector<Surface> surfaces;
  for (const Handle<Drawable>& renderer : renderers) {
    Surface& surface = surfaces.emplace_back(renderer->GetMaterial());
    for (const RenderColorChange& colors : ViewConfig().ColorChangesList) {
      if (colors.Renderer == renderer) surface.Colors = colors;
    }
  }
  return surfaces;
}

void ShortNoteView::Init(std::shared_ptr<const NoteModel> model) {
  // The renderers get materials of their own once, so that a reused view copies none.
  if (!hasInitMat_) {
    body_ = SurfacesOf(ViewConfig().NormalFadeRenderers);
    border_ = SurfacesOf(ViewConfig().BorderRenderers);
    hasInitMat_ = true;
  }
  BaseNoteView::Init(std::move(model));
  for (const Surface& surface : body_) surface.Paint->Tint.a = 0;
  for (const Surface& surface : border_) surface.Paint->Tint.a = 0;
  Owner().SetActive(true);
}

void ShortNoteView::GameUpdate(float deltaTime) {
  BaseNoteView::GameUpdate(deltaTime);
  if (Arrived()) return;
  const float depth = std::abs(GetTransform()->Position().z);
  if (depth < kCloseDistance) {
    ShowClose((kCloseDistance - depth) / kCloseDistance);
  } else {
    ShowFar(depth);
  }
}

Task<> ShortNoteView::OnPoolFree() {
  Owner().SetActive(false);
  return BaseNoteView::OnPoolFree();
}

void ShortNoteView::ShowFar(float depth) {
  const float alpha = std::abs(depth - spawnDistance_) / spawnDistance_;
  for (const Surface& surface : body_) surface.Paint->Tint = GetNormalColor(surface).WithAlpha(alpha);
}

void ShortNoteView::ShowClose(float closeness) {
  for (const Surface& surface : body_) {
    surface.Paint->Tint = Lerp(GetNormalColor(surface), GetCloseColor(surface), closeness);
  }
  for (const Surface& surface : border_) surface.Paint->Tint = GetCloseColor(surface).WithAlpha(closeness);
  ViewConfig().Border->SetLocalScale(Vector3(Lerp(kBorderMaxScale, kBorderMinScale, closeness)));
}

Color ShortNoteView::GetNormalColor(const Surface& surface) const {
  if (!surface.Colors) return surface.Paint->Tint;
  if (gameState_ == GameState::DropTime) return surface.Colors->DropTimeColor;
  return ThemeColor(surface.Colors->DefaultColors, colorThemeIndex_, surface.Paint->Tint);
}

Color ShortNoteView::GetCloseColor(const Surface& surface) const {
  if (!surface.Colors) return surface.Paint->Tint;
  if (gameState_ == GameState::DropTime) return surface.Colors->DropTimeClosedColor;
  return ThemeColor(surface.Colors->ClosedColors, colorThemeIndex_, surface.Paint->Tint);
}

void LongNoteView::Init(std::shared_ptr<const NoteModel> model) {
  ShortNoteView::Init(std::move(model));
  GetTransform()->SetLocalEulerAngles(kHoldTilt);
  ShowTailFrom(static_cast<float>(Model().Time()));
  GameObjectExtension::ActiveShow(ViewConfig().ExpandTrans);
}

void LongNoteView::GameUpdate(float deltaTime) {
  ShortNoteView::GameUpdate(deltaTime);
  const float now = Run()->CurrentSoundTime.Value();
  if (now >= static_cast<float>(Model().Time())) ShowTailFrom(now);
}

// Kept on purpose: the tail is never turned inside out: it ends at nothing in the frame of the arrival, and a hold that
// ends before it starts has none. Its length is worked out from the speed, which gives the same as a share of the
// longest tail.
void LongNoteView::ShowTailFrom(float time) {
  const float timeLeft = std::max(static_cast<float>(Model().EndTime()) - time, 0.f);
  TransformExtension::LocalScaleZ(ViewConfig().ExpandTrans, MoveSpeed() * timeLeft);
}

void ChangeColorNoteView::Trigger(bool playerInRightPos) {
  ShortNoteView::Trigger(playerInRightPos);
  Run()->CurrentColorThemeIndex.SetValue(Run()->CurrentColorThemeIndex.Value() + 1);
}

void ColliderNoteView::Trigger(bool playerInRightPos) {
  if (playerInRightPos) Debug::Log("碰到障碍物了");
}

}  // namespace pulselane
