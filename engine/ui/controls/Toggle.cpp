/*
 * Flips a flag on each accepted click and shows it by activating the checkmark's object.
 */
#include "engine/ui/controls/Toggle.h"

#include "base/reflection/TypeBuilder.h"

namespace pulselane {

void Toggle::Describe(TypeBuilder<Toggle>& type) {
  type.Base<Selectable>().Property("IsOn", &Toggle::IsOn, &Toggle::SetIsOn).Field("Checkmark", &Toggle::Checkmark);
}

void Toggle::SetIsOn(bool on) {
  // The flag changes before the event, so listeners already read the new state from IsOn.
  if (std::exchange(isOn_, on) == on) return;
  ShowState();
  OnValueChanged.Invoke(on);
}

void Toggle::OnPointerClick(const PointerEvent&) {
  if (AcceptsInput()) SetIsOn(!isOn_);
}

void Toggle::OnCreate() {
  DefaultTo(Checkmark, "Checkmark");
  ShowState();
}

void Toggle::ShowState() const {
  if (Checkmark) Checkmark->Owner().SetActive(isOn_);
}

}  // namespace pulselane
