#pragma once

#include "base/Event.h"
#include "engine/ui/controls/Selectable.h"

namespace pulselane {

/// A control that each click switches on or off.
class Toggle : public Selectable {
 public:
  static void Describe(TypeBuilder<Toggle>& type);

  bool IsOn() const { return isOn_; }
  void SetIsOn(bool on);

  /// Raised for every change, whether by the player or by code.
  Event<bool> OnValueChanged;

  /// Active while it is on. By default the child "Checkmark".
  Handle<Transform> Checkmark;

  void OnPointerClick(const PointerEvent& event) override;

 protected:
  void OnCreate() override;

 private:
  void ShowState() const;

  bool isOn_ = false;
};

}  // namespace pulselane
