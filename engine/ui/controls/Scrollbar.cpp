#include "engine/ui/controls/Scrollbar.h"

#include <algorithm>

#include "base/reflection/TypeBuilder.h"
#include "engine/ui/UiSpace.h"

namespace pulselane {
namespace {

// Keeps the knob of a very long list large enough to see and to grab.
constexpr float kSmallestKnobShare = 0.08f;

}  // namespace

void Scrollbar::Describe(TypeBuilder<Scrollbar>& type) {
  type.Base<Selectable>().Field("Direction", &Scrollbar::Direction).Field("Knob", &Scrollbar::Knob);
}

void Scrollbar::Show(float value, float size) {
  value_ = Clamp01(value);
  size_ = Clamp01(size);
  if (!Knob) return;
  const float start = value_ * (1 - KnobShare());
  const float low = Direction == Axis::Horizontal ? start : 1 - start - KnobShare();
  SetAnchorSpan(*Knob, Direction, low, low + KnobShare());
}

// A press beside the knob brings the knob's middle under the pointer.
void Scrollbar::OnPointerDown(const PointerEvent& event) {
  Selectable::OnPointerDown(event);
  grip_ = ShareAt(event.Position) - value_ * (1 - KnobShare());
  if (grip_ >= 0 && grip_ <= KnobShare()) return;
  grip_ = KnobShare() / 2;
  OnDrag(event);
}

void Scrollbar::OnDrag(const PointerEvent& event) {
  if (!AcceptsInput() || size_ == 1) return;
  Show((ShareAt(event.Position) - grip_) / (1 - KnobShare()), size_);
  OnValueChanged.Invoke(Value());
}

void Scrollbar::OnCreate() { DefaultTo(Knob, "Knob"); }

float Scrollbar::KnobShare() const { return std::max(size_, kSmallestKnobShare); }

float Scrollbar::ShareAt(Vector2 screenPoint) const {
  const float share = ShareAlong(Knob ? RectOf(*Knob->Parent()) : RectOf(*this), Direction, screenPoint);
  return Direction == Axis::Horizontal ? share : 1 - share;
}

}  // namespace pulselane
