#pragma once

#include <deque>
#include <memory>
#include <vector>

#include "base/Event.h"
#include "base/object/Handle.h"
#include "framework/Runtime/UI/Wrap/WrapperInterfaces.h"

namespace pulselane {

class ScrollArea;
class SceneObject;
class Transform;
class View;
class ViewModel;

/// Mirrors a list of view models as item views under a content, whose single child is their hidden template. Always
/// owned by a `shared_ptr`. Kept on purpose: it has no wrapper base, as a view is not a component that a wrapper could
/// stand for.
///
/// Kept on purpose: where the content is what a scroll area moves, the items get their views in list order, only as far
/// as a view's length beyond what is in view; the rest follow, a few a frame, as the view comes near them. A list of
/// tens of thousands then opens, scrolls and closes at the cost of a short one. Elsewhere every item has its view at
/// once.
class ViewWrapper final : public Object, public IBindList<std::shared_ptr<ViewModel>> {
 public:
  /// Every item view is of the class of `component`, a prototype that shows nothing. `index` is the position of the
  /// content among those of one bind.
  ViewWrapper(const std::shared_ptr<View>& component, Handle<Transform> root, int index = 0);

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
  /// Removes the views of the first `itemCount` items, from the last one on, and then those of any others.
  void Clear(int itemCount);
  /// The number of items that it mirrors, with those still waiting for their views. Kept on purpose: the bind clears
  /// its views with this.
  int Count() const { return static_cast<int>(existViews_.size() + waiting_.size()); }

 private:
  using Views = std::vector<std::shared_ptr<View>>;

  Views::iterator At(int index, std::ptrdiff_t limit);
  int SiblingIndexFor(int index) const;
  /// Gives the item at this place among those with views its own view.
  void Build(int index, const std::shared_ptr<ViewModel>& viewModel);
  /// Whether the items with views end less than a view's length beyond what is in view, so that the next one should
  /// have its view too.
  bool ShortOfTheView() const;
  /// Gives views to the waiting items that have come within reach, a few a frame.
  void CatchUp();

  std::shared_ptr<View> item_;
  const Type& viewType_;
  Handle<Transform> content_;
  Handle<SceneObject> template_;
  /// In list order. Kept on purpose: an item of another tag has a null here, so that later positions still match.
  Views existViews_;
  /// The items after those in `existViews_`, in list order, that have no view yet.
  std::deque<std::shared_ptr<ViewModel>> waiting_;
  /// The scroll area that moves the content, if any.
  Handle<ScrollArea> scroll_;
  Subscription catchUp_;
  int tag_ = 0;
  [[maybe_unused]] int index_;  // nothing here depends on it
};

}  // namespace pulselane
