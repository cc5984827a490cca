#pragma once

#include <memory>
#include <optional>

#include "engine/tween/Tween.h"
#include "game/play/player/BasePlayerView.h"

namespace pulselane {

class Animator;
template <class T>
class AsyncResult;
struct Pointer;

/// The character that follows a drag anywhere on the screen, leans into it, and flashes when it is hurt.
class NormalPlayerView : public BasePlayerView {
 public:
  /// The pixels of a drag that move the character by one unit, at a sensitivity of 1. Kept on purpose: public, as the
  /// playtest's bot drags by it.
  static constexpr float kPixelsPerUnit = 1000;

  static void Describe(TypeBuilder<NormalPlayerView>& type);

  /// Whether the animator has the state "attack". A hit then counts only once the attack has landed.
  bool HasAttackAnim = false;
  /// Whether the animator has the parameters "left" and "right".
  bool HasLeftRightAnim = false;
  /// Whether the character glides back to the middle when it is let go.
  bool AutoBack = true;

 protected:
  void OnCreate() override;
  bool MoveControl(float deltaTime) override;
  Task<> TriggerSuccess() override;
  Task<> TakeDamage() override;

  /// Starts the attack wait of `timer` seconds of game time, whose handle is in `attackWait_` from the call on. The
  /// routine ends when the time has passed or the handle has been cancelled. Kept on purpose: a frame-stepped routine
  /// that stores its handle, as a coroutine cannot hand back a value before its first wait.
  Routine Await(float timer);

 private:
  enum class MoveDir { Left, Right, Mid };

  /// Where the pointer last was, and during which of its presses.
  struct Grip {
    int Press;
    Vector2 Position;
  };

  bool Drag(const Pointer& pointer, float seconds);
  bool GlideBack(float seconds);
  void PlayRotateAnim(float seconds, MoveDir dir);
  void Lean(MoveDir dir);
  Task<> LoadHurtImage();

  Handle<Animator> animator_;
  Vector3 restPosition_;
  std::optional<Grip> grip_;
  MoveDir lastDir_ = MoveDir::Mid;
  float dirSeconds_ = 0;
  std::shared_ptr<AsyncResult<void>> attackWait_;

  Handle<Image> hurtImage_;
  Color hurtColor_;
  Tween flashTween_;
};

}  // namespace pulselane
