#include "game/play/player/NormalPlayerView.h"

#include <cmath>

#include "base/reflection/TypeBuilder.h"
#include "engine/device/Vibration.h"
#include "engine/host/Clock.h"
#include "engine/input/Input.h"
#include "engine/render/motion/Animator.h"
#include "engine/ui/events/EventSystem.h"
#include "engine/ui/graphics/Image.h"
#include "framework/asynchronous/Await.h"
#include "game/data/UserManager.h"

namespace pulselane {
namespace {

constexpr PropertyId kAttack = "attack";
constexpr PropertyId kLeft = "left";
constexpr PropertyId kRight = "right";

/// The share of the way back that a second of gliding covers, and how near counts as back.
constexpr float kGlideRate = 5;
constexpr float kRestTolerance = 0.05f;

/// How long a drag must keep its direction before the character leans into it, or straightens.
constexpr float kLeanAfterSeconds = 0.03f;
constexpr float kStraightenAfterSeconds = 0.2f;

constexpr float kAttackSeconds = 0.2f;
constexpr float kFlashSeconds = 0.25f;
constexpr std::chrono::milliseconds kHitVibration{50};

/// Waits for seconds of game time, or until `wait` is cancelled.
Routine WaitOut(float seconds, std::shared_ptr<IPromise<>> wait) {
  for (float elapsed = 0; elapsed < seconds && !wait->IsCancelled(); elapsed += Clock::DeltaTime()) co_yield NextFrame;
}

}  // namespace

void NormalPlayerView::Describe(TypeBuilder<NormalPlayerView>& type) {
  type.Base<BasePlayerView>()
      .Field("HasAttackAnim", &NormalPlayerView::HasAttackAnim)
      .Field("HasLeftRightAnim", &NormalPlayerView::HasLeftRightAnim)
      .Field("AutoBack", &NormalPlayerView::AutoBack);
}

void NormalPlayerView::OnCreate() {
  LoadHurtImage();
  animator_ = GetComponentInChildren<Animator>();
  restPosition_ = {0, 0, GetTransform()->Position().z};
}

bool NormalPlayerView::MoveControl(float deltaTime) {
  if (EventSystem::Get().IsPointerOverUi()) return false;
  const Pointer& pointer = Input::Get().PrimaryPointer();
  const float seconds = deltaTime / 1000;
  return pointer.Held ? Drag(pointer, seconds) : GlideBack(seconds);
}

bool NormalPlayerView::Drag(const Pointer& pointer, float seconds) {
  // Kept on purpose: presses are told apart by their number, as the release between two may have come while the run was
  // paused: taken for one drag, they would make the character jump by the whole way that the pointer went meanwhile.
  const std::optional<Grip> last = std::exchange(grip_, Grip{pointer.Presses, pointer.Position});
  if (!last || last->Press != pointer.Presses) return false;

  const float sensitivity = UserManager::Ins()->PlayerMoveSensitivity.Value();
  const Vector2 travel = (pointer.Position - last->Position) / kPixelsPerUnit * sensitivity;
  GetTransform()->SetPosition(GetTransform()->Position() + Vector3(travel, 0));
  PlayRotateAnim(seconds, travel.x > 0 ? MoveDir::Right : travel.x < 0 ? MoveDir::Left : MoveDir::Mid);
  return true;
}

bool NormalPlayerView::GlideBack(float seconds) {
  const Vector3 offset = glm::abs(GetTransform()->Position() - restPosition_);
  if (offset.x <= kRestTolerance && offset.y <= kRestTolerance) return false;
  if (AutoBack) GetTransform()->SetPosition(Lerp(GetTransform()->Position(), restPosition_, seconds * kGlideRate));
  Lean(MoveDir::Mid);
  return true;
}

void NormalPlayerView::PlayRotateAnim(float seconds, MoveDir dir) {
  if (!animator_ || !HasLeftRightAnim) return;
  dirSeconds_ = std::exchange(lastDir_, dir) == dir ? dirSeconds_ + seconds : 0;
  if (dirSeconds_ > (dir == MoveDir::Mid ? kStraightenAfterSeconds : kLeanAfterSeconds)) Lean(dir);
}

// The flag that goes off is set first, so that the two are never on together.
void NormalPlayerView::Lean(MoveDir dir) {
  if (!animator_ || !HasLeftRightAnim) return;
  if (dir == MoveDir::Left) {
    animator_->SetBool(kRight, false);
    animator_->SetBool(kLeft, true);
  } else {
    animator_->SetBool(kLeft, false);
    animator_->SetBool(kRight, dir == MoveDir::Right);
  }
}

Routine NormalPlayerView::Await(float timer) {
  const auto wait = std::make_shared<IPromise<>>(/*cancelable=*/true);
  attackWait_ = wait;
  return WaitOut(timer, wait);
}

Task<> NormalPlayerView::TriggerSuccess() {
  if (animator_ && HasAttackAnim) {
    // The attack starts over, so the hit that was waiting for it lands now.
    if (attackWait_) attackWait_->Cancel();
    animator_->Play(kAttack);
    const Routine attack = Await(kAttackSeconds);
    co_await attack;
    // Kept on purpose: the run may have ended during the attack, and with it the view and its explosions.
    if (IsGone()) co_return;
  }
  Explode();
  if (UserManager::Ins()->Shake.Value()) Vibration::Get().Vibrate(kHitVibration);
}

Task<> NormalPlayerView::TakeDamage() {
  if (!hurtImage_) co_return;
  hurtImage_->GetSceneObject()->SetActive(true);
  hurtImage_->SetColor(hurtColor_.WithAlpha(0));
  flashTween_.Kill();
  flashTween_ = Tween::Sequence()
                    .Append(Tween::Tint(hurtImage_, hurtColor_, kFlashSeconds))
                    .Append(Tween::Tint(hurtImage_, hurtColor_.WithAlpha(0), kFlashSeconds));
}

Task<> NormalPlayerView::LoadHurtImage() {
  const Task<Handle<SceneObject>> loading = LoadAttachment("ImgHurt");
  const Handle<SceneObject> flash = co_await loading;
  if (!flash) co_return;
  flash->GetTransform()->SetParent(GetTransform(), /*keepWorldPlacement=*/false);
  hurtImage_ = flash->GetComponentInChildren<Image>(/*includeInactive=*/true);
  hurtColor_ = hurtImage_->GetColor();
  hurtImage_->SetColor(hurtColor_.WithAlpha(0));
}

}  // namespace pulselane
