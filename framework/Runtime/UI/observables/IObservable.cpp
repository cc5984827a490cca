/*
 * Exposes the raw value, silent restore and forced notification by name, and screens raw listeners
 * before a subclass stores them.
 */
#include "framework/Runtime/UI/observables/IObservable.h"

#include "base/Error.h"

namespace pulselane {

void IObservable::Describe(TypeBuilder<IObservable>& type) {
  type.Property("RawValue", &IObservable::RawValue)
      .Method("InitValueWithoutCb", &IObservable::InitValueWithoutCb)
      .Method("ForceTrigger", &IObservable::ForceTrigger);
}

Subscription IObservable::AddListener(RawListener listener) {
  if (!listener) throw NullReferenceError("An observable was given no listener.");
  // `ObservableCollection` later calls the listener without checking it again.
  return AddRawListener(std::move(listener));
}

}  // namespace pulselane
