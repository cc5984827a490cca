#pragma once

#include "base/object/Object.h"

namespace pulselane {

/// Base of the data behind a view. Always owned by a `shared_ptr`.
class ViewModel : public Object {
 public:
  static void Describe(TypeBuilder<ViewModel>& type);

  /// The last step of the destruction of a view that shows this model.
  virtual void OnViewDestroy() {}

 protected:
  ViewModel() = default;
};

}  // namespace pulselane
