#pragma once

#include <array>

#include "base/Event.h"
#include "framework/Runtime/UI/observables/IObservable.h"

namespace pulselane {

/// One connection between a view model and a view. Its `Reset` sets it up, and can do so again after `Clear`.
class BaseBind : public IClearable {
 public:
  explicit BaseBind(Object* container) : container_(container) {}

  /// Ends the listeners that this bind added, and no others. Kept on purpose: the values and component events that a
  /// bind touched keep the listeners that other code added, which the next binding pass would otherwise silence.
  void Clear() override { listeners_ = {}; }

 protected:
  /// The owner of the factory that made the bind, which wrappers ask for services.
  Object* container_;
  std::array<Subscription, 2> listeners_;
};

}  // namespace pulselane
