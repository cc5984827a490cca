#pragma once

#include <memory>
#include <vector>

#include "base/object/Handle.h"
#include "framework/Runtime/UI/Wrap/WrapperInterfaces.h"

namespace pulselane {

class SceneObject;
class Transform;
class View;
class ViewModel;

/// Mirrors a list of view models as item views under a content, whose single child is their hidden template. Always
/// owned by a `shared_ptr`.
class ViewWrapper final : public Object, public IBindList<std::shared_ptr<ViewModel>> {
 public:
  ViewWrapper(const Type& viewType, Handle<Transform> root);

  /// The number of the template that an item asks for.
  static int GetTag(const ViewModel* viewModel);
  /// Only items with this tag get a view here.
  void SetTag(int tag) { tag_ = tag; }

  Handler GetBindListFunc() override;

  void AddItem(int index, const std::shared_ptr<ViewModel>& viewModel);
  /// The item's object is gone at once.
  void RemoveItem(int index);
  /// The existing view binds the new model.
  void ReplaceItem(int index, const std::shared_ptr<ViewModel>& viewModel);
  void Clear();

 private:
  using Views = std::vector<std::shared_ptr<View>>;

  Views::iterator At(int index, std::ptrdiff_t limit);
  int SiblingIndexFor(int index) const;

  const Type& viewType_;
  Handle<Transform> content_;
  Handle<SceneObject> template_;
  Views existViews_;  ///< In list order; null for the items of another tag.
  int tag_ = 0;
};

}  // namespace pulselane
