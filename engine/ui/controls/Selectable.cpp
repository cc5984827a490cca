/*
 * Keeps two flags, pressed and inside, that the pointer handlers set through SetPointerState, and
 * turns them into a tint and a scale when Affect is given a canvas state. A fade needs no update
 * per frame: only its end time is stored, and PressDepth derives the depth from the clock at each
 * call.
 */
#include "engine/ui/controls/Selectable.h"

#include <algorithm>

#include "base/reflection/TypeBuilder.h"
#include "engine/host/Clock.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/graphics/Graphic.h"

namespace pulselane {
namespace {

constexpr Color kPressedTint{0.8f, 0.8f, 0.8f, 1};
constexpr Color kDisabledTint{0.7f, 0.7f, 0.7f, 0.6f};
// A pressed control shrinks by a share of its size, but a large one by no more than some UI units.
constexpr float kShrinkShare = 0.08f;
constexpr float kMostShrinkage = 24;
constexpr double kRiseSeconds = 0.12;

}  // namespace

void Selectable::Describe(TypeBuilder<Selectable>& type) {
  type.Base<Behaviour>()
      .Field("Interactable", &Selectable::interactable_)
      .Field("Transition", &Selectable::transition_)
      .Field("TargetGraphic", &Selectable::targetGraphic_);
}

bool Selectable::AcceptsInput() const {
  if (!interactable_ || !IsActiveAndEnabled()) return false;
  for (auto transform = GetTransform(); transform; transform = transform->Parent()) {
    const auto group = transform->GetComponent<CanvasGroup>();
    if (group && group->Enabled() && !group->Interactable()) return false;
  }
  return true;
}

Handle<Graphic> Selectable::TargetGraphic() const { return targetGraphic_ ? targetGraphic_ : GetComponent<Graphic>(); }

// A refused press leaves pressed_ false, so nothing shows even if the control becomes interactable
// while the pointer is still down.
void Selectable::OnPointerDown(const PointerEvent&) { SetPointerState(AcceptsInput(), true); }

void Selectable::OnPointerUp(const PointerEvent&) { SetPointerState(false, inside_); }

void Selectable::OnPointerEnter(const PointerEvent&) { SetPointerState(pressed_, true); }

void Selectable::OnPointerExit(const PointerEvent&) { SetPointerState(pressed_, false); }

void Selectable::OnDisable() {
  pressed_ = inside_ = false;
  risesUntil_ = 0;
}

void Selectable::SetPointerState(bool pressed, bool inside) {
  // Reads the flags before they are overwritten, so that a fade follows only a press that was
  // showing.
  if (pressed_ && inside_) risesUntil_ = Clock::RealTime() + kRiseSeconds;
  pressed_ = pressed;
  inside_ = inside;
}

// A press shows at once and fades out, so that even the shortest tap is seen.
float Selectable::PressDepth() const {
  if (pressed_ && inside_) return 1;
  return risesUntil_ > 0 ? Clamp01(static_cast<float>((risesUntil_ - Clock::RealTime()) / kRiseSeconds)) : 0;
}

void Selectable::Affect(CanvasState& state) const {
  if (transition_ == Transition::None) return;
  const float depth = PressDepth();
  state.Tint = state.Tint * (interactable_ ? Lerp(Color::White(), kPressedTint, depth) : kDisabledTint);
  if (transition_ != Transition::Shrink || depth == 0) return;

  const RectTransform& rect = RectOf(*this);
  const float longerSide = std::max({rect.GetRect().width, rect.GetRect().height, 1.f});
  // The share meets the cap at a side of 300: a side of 100 shrinks by 0.08 to 0.92, one of 600 by
  // 24 / 600 = 0.04 to 0.96.
  const float scale = 1 - depth * std::min(kShrinkShare, kMostShrinkage / longerSide);
  // The offset keeps the centre c in place: c * scale + c * (1 - scale) = c.
  state.Effect = state.Effect.After({glm::mat2(scale), ScreenRect(rect).Center() * (1 - scale)});
}

}  // namespace pulselane
