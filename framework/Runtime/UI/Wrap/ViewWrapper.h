#pragma once

#include <memory>
#include <optional>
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
/// Kept on purpose: where the content is what a scroll area moves, the items get their views in list order, and only
/// as far as a view's length beyond what is in view; the others follow a few a frame as the view nears them, and an
/// item that its model hides (`IBindShown`) gets none until it is shown. The views of a list of tens of thousands
/// then cost what those of a short one do. Elsewhere every item has its view at once.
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
  /// The number of items that it mirrors. Kept on purpose: the bind clears its views with this.
  int Count() const { return static_cast<int>(items_.size()); }

 private:
  struct Item {
    std::shared_ptr<ViewModel> Model;
    /// The view that shows the item. None for an item of another tag, for one that the view has not come near, and for
    /// one hidden until then.
    std::shared_ptr<pulselane::View> Shows;
    /// While the item is hidden without a view: tells when it may be shown again.
    Subscription Shown;
  };
  using Items = std::vector<Item>;

  Items::iterator At(int index);
  int SiblingIndexFor(int index) const;
  /// Whether the item belongs here, and so gets a view once it is within reach and shown.
  bool IsMine(const ViewModel* viewModel) const;
  /// Gives the item at this place its view, and returns it. Its hooks may change the list.
  std::shared_ptr<View> Build(int index);
  /// Leaves a hidden item without a view, until it is shown again.
  void Wait(Item& item);

  /// Gives views to the items from `reached_` on, as far as the view needs them, a few a frame.
  void CatchUp();
  /// Where the shown items before `reached_` end, in the viewport's space, along the way that the list scrolls.
  float FarEdge() const;
  /// Where the view's object ends, that way; none while it is not shown.
  std::optional<float> EdgeOf(const std::shared_ptr<View>& view) const;
  /// Whether something at `edge` ends less than a view's length beyond what is in view.
  bool IsShort(float edge) const;

  std::shared_ptr<View> item_;
  const Type& viewType_;
  Handle<Transform> content_;
  Handle<SceneObject> template_;
  /// In list order. Kept on purpose: an item of another tag has no view here, so that later positions still match.
  Items items_;
  /// The scroll area that moves the content, if any. Without one, every item is reached at once.
  Handle<ScrollArea> scroll_;
  /// The items before this one have their views, or were hidden or of another tag when they were reached.
  std::size_t reached_ = 0;
  /// Whether the last look found the view short of items, so that an item added at or beyond the frontier is looked at
  /// at once rather than in the next frame.
  bool wasShort_ = false;
  /// Whether a hidden item has been shown since the last frame.
  bool shownAgain_ = false;
  bool catchingUp_ = false;
  Subscription catchUp_;
  int tag_ = 0;
  [[maybe_unused]] int index_;  // nothing here depends on it
};

}  // namespace pulselane
