#pragma once

#include "base/Event.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/controls/Selectable.h"

namespace pulselane {

/// A control that picks a number from a range, which grows to the right or upwards.
class Slider : public Selectable, public DragHandler {
 public:
  Slider() : Selectable(Transition::Tint) {}
  static void Describe(TypeBuilder<Slider>& type);

  /// Always within the range.
  float Value() const { return Constrained(value_); }
  void SetValue(float value);

  /// Raised for every change, whether by the player or by code.
  Event<float> OnValueChanged;

  float MinValue = 0;
  float MaxValue = 1;
  bool WholeNumbers = false;
  Axis Direction = Axis::Horizontal;
  /// Stretched from the start of its parent to the value. By default the child "Fill".
  Handle<RectTransform> Fill;
  /// Moved along its parent to the value. By default the child "Knob".
  Handle<RectTransform> Knob;

  void OnPointerDown(const PointerEvent& event) override;
  void OnDrag(const PointerEvent& event) override;
  bool DragsAtOnce() const override { return true; }

 protected:
  void OnCreate() override;
  void OnEnable() override { ShowValue(); }

 private:
  float Constrained(float value) const;
  void ShowValue() const;

  float value_ = 0;
};

}  // namespace pulselane
