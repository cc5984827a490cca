#pragma once

#include <concepts>
#include <functional>

#include "engine/ui/controls/Toggle.h"

namespace pulselane {

/// Chainable changes of any control.
namespace SelectableExtension {

template <std::derived_from<Selectable> T>
Handle<T> EnableInteract(const Handle<T>& control) {
  control->SetInteractable(true);
  return control;
}

template <std::derived_from<Selectable> T>
Handle<T> DisableInteract(const Handle<T>& control) {
  control->SetInteractable(false);
  return control;
}

/// The control no longer changes its look when it is pressed.
template <std::derived_from<Selectable> T>
Handle<T> CancalAllTransitions(const Handle<T>& control) {
  control->SetTransition(Transition::None);
  return control;
}

}  // namespace SelectableExtension

/// Listening to a toggle.
namespace ToggleExtension {

/// Kept on purpose: gives the listener's `Subscription`, as adding any listener does, so that its owner can end it.
inline Subscription RegOnValueChangedEvent(const Handle<Toggle>& toggle,
                                           std::function<void(bool)> onValueChangedEvent) {
  return toggle->OnValueChanged.Add(std::move(onValueChangedEvent));
}

}  // namespace ToggleExtension
}  // namespace pulselane
