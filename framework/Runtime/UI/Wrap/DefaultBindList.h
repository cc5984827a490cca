#pragma once

#include <functional>
#include <vector>

#include "base/object/Handle.h"
#include "framework/Runtime/UI/observables/CollectionChange.h"

namespace pulselane {

class Component;

/// Mirrors a list for a component that cannot do so itself: one copy of it per item, beside the original, which is
/// left as it is. It cannot replace an item. Kept on purpose: it holds plain components, and `BindList` gives each copy
/// to its callbacks as the component's class, with the item.
class DefaultBindList {
 public:
  using CopyCallback = std::function<void(const Handle<Component>& copy)>;

  explicit DefaultBindList(Handle<Component> original) : original_(std::move(original)) {}

  /// `onCreate` sees the copy of an added item, and `onDestroy` that of a removed one. A reset calls neither.
  void Apply(CollectionChange kind, int index, const CopyCallback& onCreate, const CopyCallback& onDestroy);

  /// Destroys every copy, for good: later changes are ignored. Kept on purpose: `BindList` ends its copies so.
  void End();

 private:
  void Add(int index, const CopyCallback& onCreate);
  void Remove(int index, const CopyCallback& onDestroy);
  void DestroyCopies();

  Handle<Component> original_;
  std::vector<Handle<Component>> copies_;
};

}  // namespace pulselane
