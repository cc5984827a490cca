#pragma once

#include <functional>
#include <memory>

#include "base/math/Math.h"
#include "base/object/Handle.h"
#include "engine/tween/Ease.h"

namespace pulselane {

class Graphic;
class Image;
class Transform;

namespace detail {
class TweenState;
}

/// A handle to a change that runs by itself in game time, from the next tween step on:
///
///     flash_ = Tween::Tint(image, red, 0.25f).OnComplete([this] { FadeBack(); });
///
/// It starts from whatever value its target has at that step. When the target is destroyed it ends silently, without
/// its callbacks. Dropping the handle leaves it running; an empty or ended handle ignores every call. Main thread only.
class Tween {
 public:
  Tween() = default;

  // These move in world space. The single-axis forms leave the other axes free for something else to move.
  static Tween Move(Handle<Transform> target, Vector3 to, float seconds);
  static Tween MoveX(Handle<Transform> target, float to, float seconds);
  static Tween MoveY(Handle<Transform> target, float to, float seconds);
  static Tween MoveZ(Handle<Transform> target, float to, float seconds);
  /// Turns the local Euler angles, read as -180 to 180, to `degrees` as given: 0 to 360 is a full turn.
  static Tween LocalRotate(Handle<Transform> target, Vector3 degrees, float seconds);
  /// Changes a graphic's colour.
  static Tween Tint(Handle<Graphic> target, Color to, float seconds);
  /// Changes an image's fill amount.
  static Tween Fill(Handle<Image> target, float to, float seconds);

  /// Runs the tweens appended to it one after another, and ends with the first that is killed or loses its target.
  /// One that is still empty at its first step ends silently.
  static Tween Sequence();

  /// Ease::OutQuad unless set.
  Tween SetEase(Ease ease) const;
  /// Runs once the target has its final value.
  Tween OnComplete(std::function<void()> callback) const;

  /// Adds a step to a sequence, which takes over running it. Throws InvalidOperationError when this is no sequence,
  /// and ArgumentError when `step` is a sequence or has already begun.
  Tween Append(const Tween& step) const;
  /// Runs each time a step of a sequence completes, after that step's own callback.
  Tween OnStepComplete(std::function<void()> callback) const;

  /// Stops it where it stands. No callback runs.
  void Kill() const;
  bool IsActive() const;

 private:
  explicit Tween(std::shared_ptr<detail::TweenState> state);

  std::weak_ptr<detail::TweenState> state_;
};

}  // namespace pulselane
