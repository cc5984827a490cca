/*
 * Turns a pointer position into a share of the track and that into a value, which it shows by
 * moving the anchors of the fill and the knob. Presses and drags go through SetValue just as code
 * does, so they raise the same event.
 */
#include "engine/ui/controls/Slider.h"

#include <algorithm>
#include <cmath>

#include "base/reflection/TypeBuilder.h"
#include "engine/ui/UiSpace.h"

namespace pulselane {

void Slider::Describe(TypeBuilder<Slider>& type) {
  type.Base<Selectable>()
      .Field("MinValue", &Slider::MinValue)
      .Field("MaxValue", &Slider::MaxValue)
      .Field("WholeNumbers", &Slider::WholeNumbers)
      .Property("Value", &Slider::Value, &Slider::SetValue)
      .Field("Direction", &Slider::Direction)
      .Field("Fill", &Slider::Fill)
      .Field("Knob", &Slider::Knob);
}

// The value is kept as given, because a template may name it before the range.
void Slider::SetValue(float value) {
  const float before = Value();
  value_ = value;
  // Compares constrained values: with whole numbers, going from 2.2 to 2.4 stays at 2 and raises
  // nothing.
  if (Value() == before) return;
  // An inactive slider is brought up to date by OnEnable.
  if (IsActiveAndEnabled()) ShowValue();
  OnValueChanged.Invoke(Value());
}

void Slider::OnPointerDown(const PointerEvent& event) {
  Selectable::OnPointerDown(event);
  OnDrag(event);
}

void Slider::OnDrag(const PointerEvent& event) {
  if (!AcceptsInput()) return;
  const auto part = Knob ? Knob : Fill;
  const RectTransform& track = part ? RectOf(*part->Parent()) : RectOf(*this);
  SetValue(Lerp(MinValue, MaxValue, ShareAlong(track, Direction, event.Position)));
}

void Slider::OnCreate() {
  DefaultTo(Fill, "Fill");
  DefaultTo(Knob, "Knob");
}

float Slider::Constrained(float value) const {
  if (WholeNumbers) value = std::round(value);
  // NaN fails the comparison and so becomes MinValue.
  return value > MinValue ? std::min(value, MaxValue) : MinValue;
}

void Slider::ShowValue() const {
  const float share = Clamp01((Value() - MinValue) / (MaxValue - MinValue));
  if (Fill) SetAnchorSpan(*Fill, Direction, 0, share);
  if (Knob) SetAnchorSpan(*Knob, Direction, share, share);
}

}  // namespace pulselane
