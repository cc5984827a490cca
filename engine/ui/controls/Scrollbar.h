#pragma once

#include "base/Event.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/controls/Selectable.h"

namespace pulselane {

/// Shows which part of a longer content is in view, and lets the player drag it.
class Scrollbar : public Selectable, public DragHandler {
 public:
  Scrollbar() : Selectable(Transition::Tint) {}
  static void Describe(TypeBuilder<Scrollbar>& type);

  /// From 0, at the left or the top, to 1.
  float Value() const { return value_; }
  /// The share of the content that is in view.
  float Size() const { return size_; }
  /// Raises no event.
  void Show(float value, float size);

  /// Raised when the player moves it.
  Event<float> OnValueChanged;

  Axis Direction = Axis::Vertical;
  /// Stretched over its part of its parent. By default the child "Knob".
  Handle<RectTransform> Knob;

  void OnPointerDown(const PointerEvent& event) override;
  void OnDrag(const PointerEvent& event) override;
  bool DragsAtOnce() const override { return true; }

 protected:
  void OnCreate() override;

 private:
  float KnobShare() const;
  float ShareAt(Vector2 screenPoint) const;

  float value_ = 0;
  float size_ = 1;
  float grip_ = 0;  // from the start of the knob to the pointer, as a share of the track
};

}  // namespace pulselane
