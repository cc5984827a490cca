/*
 * Drives timed changes of scene and UI values. A factory such as Move wraps a target, a getter, a
 * setter and a final value in a shared state and hands it to the global runner, while the handle
 * keeps only a weak reference. Once a frame the runner offers each state the frame's time; Advance
 * checks the target, lets Run do the work, records the new stage and then calls back. A sequence
 * takes its steps over from the runner and passes one time budget through them.
 */
#include "engine/tween/Tween.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "base/Debug.h"
#include "base/Error.h"
#include "base/Global.h"
#include "engine/host/Application.h"
#include "engine/host/Clock.h"
#include "engine/scene/Transform.h"
#include "engine/ui/graphics/Image.h"

namespace pulselane {

/// What a `Tween` refers to. The runner or a sequence owns it.
class detail::TweenState {
 public:
  // The order matters: a stage up to Running can still advance, and the two after it are final.
  enum class Stage { Waiting, Running, Completed, Killed };

  virtual ~TweenState() = default;

  virtual bool HasLostTarget() const = 0;
  bool IsActive() const { return CurrentStage <= Stage::Running && !HasLostTarget(); }

  /// Spends up to `seconds` and leaves the rest there.
  void Advance(float& seconds) {
    if (CurrentStage > Stage::Running) return;
    CurrentStage = HasLostTarget() ? Stage::Killed : Stage::Running;
    if (CurrentStage == Stage::Killed) return;

    const Stage next = Run(seconds);
    if (CurrentStage == Stage::Killed) return;  // by something that Run set off
    // Set before the callback runs, so that within it the tween already counts as ended: Kill does
    // nothing there, and OnComplete cannot replace the function that is being called.
    CurrentStage = next;
    if (next == Stage::Completed) Notify(OnComplete);
  }

  Stage CurrentStage = Stage::Waiting;
  bool InSequence = false;
  Ease Easing = Ease::OutQuad;
  std::function<void()> OnComplete;

 protected:
  static void Notify(const std::function<void()>& callback) {
    if (callback) Debug::Guard(callback);
  }

 private:
  virtual Stage Run(float& seconds) = 0;
};

namespace {

using detail::TweenState;

// Unlike Lerp, these let an ease overshoot, and end exactly on `to`.
template <class Value>
Value Blend(const Value& from, const Value& to, float share) {
  return from * (1 - share) + to * share;
}
Color Blend(const Color& from, const Color& to, float share) {
  return {Blend(from.r, to.r, share), Blend(from.g, to.g, share), Blend(from.b, to.b, share),
          Blend(from.a, to.a, share)};
}

/// Takes one value of a target to another.
template <class Target, class Value, class Get, class Set>
class ValueTween final : public TweenState {
 public:
  ValueTween(Handle<Target> target, Get get, Set set, Value to, float seconds)
      : target_(std::move(target)), get_(get), set_(set), to_(to), duration_(seconds > 0 ? seconds : 0) {}

 private:
  bool HasLostTarget() const override { return !target_; }

  Stage Run(float& seconds) override {
    // Read at the first step rather than at creation, so a late step of a sequence starts from
    // where the earlier ones left its target.
    if (!from_) from_ = std::invoke(get_, *target_);
    elapsed_ += seconds;
    // With a duration of 0.25, 0.24 elapsed and 0.03 more, the total is 0.27: it is done and hands
    // back 0.02. A duration of zero is done at once, so the division below is not reached.
    const bool done = elapsed_ >= duration_;
    seconds = done ? elapsed_ - duration_ : 0;
    std::invoke(set_, *target_, done ? to_ : Blend(*from_, to_, Eased(Easing, elapsed_ / duration_)));
    return done ? Stage::Completed : Stage::Running;
  }

  Handle<Target> target_;
  Get get_;
  Set set_;
  std::optional<Value> from_;
  Value to_;
  float duration_;
  float elapsed_ = 0;
};

template <class Target, class Value, class Get, class Set>
std::shared_ptr<TweenState> Change(Handle<Target> target, Get get, Set set, Value to, float seconds) {
  return std::make_shared<ValueTween<Target, Value, Get, Set>>(std::move(target), get, set, to, seconds);
}

// The setter reads the whole position again at each step and replaces one coordinate, so changes
// made meanwhile to the other two survive.
std::shared_ptr<TweenState> MoveAlong(int axis, Handle<Transform> target, float to, float seconds) {
  const auto get = [axis](const Transform& transform) { return transform.Position()[axis]; };
  const auto set = [axis](Transform& transform, float value) {
    Vector3 position = transform.Position();
    position[axis] = value;
    transform.SetPosition(position);
  };
  return Change(std::move(target), get, set, to, seconds);
}

/// Runs its steps one after another. The time that one step leaves over goes to the next.
class SequenceTween final : public TweenState {
 public:
  std::vector<std::shared_ptr<TweenState>> Steps;
  std::function<void()> OnStepComplete;

 private:
  /// The target of the step that is under way, or else of the last one.
  bool HasLostTarget() const override {
    return !Steps.empty() && Steps[std::min(next_, Steps.size() - 1)]->HasLostTarget();
  }

  Stage Run(float& seconds) override {
    if (Steps.empty()) return Stage::Killed;
    // The size is read anew each time, so a step that the last one's callback appends still runs
    // in this pass, on the time left over.
    for (; next_ < Steps.size(); ++next_) {
      TweenState& step = *Steps[next_];
      step.Advance(seconds);
      // A running step leaves next_ in place, and the next frame resumes there. A killed one ends
      // the whole sequence.
      if (step.CurrentStage != Stage::Completed) return step.CurrentStage;
      if (IsActive()) Notify(OnStepComplete);
      if (!IsActive()) return Stage::Killed;  // by one of the callbacks
    }
    return Stage::Completed;
  }

  std::size_t next_ = 0;
};

/// Steps every tween once a frame, in the order in which they were made.
class TweenRunner {
 public:
  void Add(std::shared_ptr<TweenState> tween) { tweens_.push_back(std::move(tween)); }

 private:
  void Step() {
    // Callbacks add tweens, which wait for the next frame.
    for (std::size_t i = 0, count = tweens_.size(); i < count; ++i) {
      // A fresh copy for each tween, because Advance takes from it what it uses. The list is
      // indexed because a callback that adds a tween may move its storage.
      float seconds = Clock::DeltaTime();
      if (!tweens_[i]->InSequence) tweens_[i]->Advance(seconds);
    }
    std::erase_if(tweens_, [](const auto& tween) { return tween->InSequence || !tween->IsActive(); });
  }

  std::vector<std::shared_ptr<TweenState>> tweens_;
  Subscription frame_ = Application::Get().Subscribe(FramePhase::Tweens, [this] { Step(); });
};

SequenceTween& AsSequence(TweenState& tween) {
  if (auto* sequence = dynamic_cast<SequenceTween*>(&tween)) return *sequence;
  throw InvalidOperationError("The tween is not a sequence.");
}

}  // namespace

Tween::Tween(std::shared_ptr<TweenState> state) : state_(state) { Global<TweenRunner>::Get().Add(std::move(state)); }

Tween Tween::Move(Handle<Transform> target, Vector3 to, float seconds) {
  return Tween(Change(std::move(target), &Transform::Position, &Transform::SetPosition, to, seconds));
}

Tween Tween::MoveX(Handle<Transform> target, float to, float seconds) {
  return Tween(MoveAlong(0, std::move(target), to, seconds));
}

Tween Tween::MoveY(Handle<Transform> target, float to, float seconds) {
  return Tween(MoveAlong(1, std::move(target), to, seconds));
}

Tween Tween::MoveZ(Handle<Transform> target, float to, float seconds) {
  return Tween(MoveAlong(2, std::move(target), to, seconds));
}

Tween Tween::LocalRotate(Handle<Transform> target, Vector3 degrees, float seconds) {
  // An angle of 350 reads as -10, so turning to 0 covers 10 degrees rather than 350.
  const auto signedAngles = [](const Transform& transform) { return ToSignedEuler(transform.LocalRotation()); };
  return Tween(Change(std::move(target), signedAngles, &Transform::SetLocalEulerAngles, degrees, seconds));
}

Tween Tween::Tint(Handle<Graphic> target, Color to, float seconds) {
  return Tween(Change(std::move(target), &Graphic::GetColor, &Graphic::SetColor, to, seconds));
}

Tween Tween::Fill(Handle<Image> target, float to, float seconds) {
  return Tween(Change(std::move(target), &Image::FillAmount, &Image::SetFillAmount, to, seconds));
}

Tween Tween::Sequence() { return Tween(std::make_shared<SequenceTween>()); }

Tween Tween::SetEase(Ease ease) const {
  if (const auto state = state_.lock()) state->Easing = ease;
  return *this;
}

Tween Tween::OnComplete(std::function<void()> callback) const {
  if (IsActive()) state_.lock()->OnComplete = std::move(callback);
  return *this;
}

Tween Tween::Append(const Tween& step) const {
  if (!IsActive()) return *this;
  SequenceTween& sequence = AsSequence(*state_.lock());
  const auto added = step.state_.lock();
  // Only a waiting tween will do, since one that has run has already fixed its start value and
  // spent time. The null test comes first, for a handle that is empty or whose state is gone.
  if (!added || added->InSequence || added->CurrentStage != TweenState::Stage::Waiting ||
      dynamic_cast<SequenceTween*>(added.get())) {
    throw ArgumentError("A step must be a single tween that has not begun and is in no other sequence.");
  }
  // From now on the runner passes it over and drops it at the end of its pass; the list of steps
  // keeps it alive.
  added->InSequence = true;
  sequence.Steps.push_back(added);
  return *this;
}

Tween Tween::OnStepComplete(std::function<void()> callback) const {
  if (IsActive()) AsSequence(*state_.lock()).OnStepComplete = std::move(callback);
  return *this;
}

void Tween::Kill() const {
  // This only marks the state. If its Advance is running further up the stack, it sees the mark
  // and skips the callback.
  if (IsActive()) state_.lock()->CurrentStage = TweenState::Stage::Killed;
}

bool Tween::IsActive() const {
  const auto state = state_.lock();
  return state && state->IsActive();
}

}  // namespace pulselane
