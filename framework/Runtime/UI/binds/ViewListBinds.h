#pragma once

#include <string_view>

#include "framework/Runtime/UI/Wrap/WrapperInterfaces.h"
#include "framework/Runtime/UI/binds/BaseBind.h"
#include "framework/Runtime/UI/observables/ObservableList.h"
#include "framework/Runtime/UI/views/ViewModel.h"

namespace pulselane {

class LoopScrollList;
class Transform;
class View;
class ViewWrapper;

/// An observable list of view models, whatever their class. It may outlive the list. Kept on purpose: the list binds
/// take this, not the item class as a type argument, so one class of bind serves every list.
class ViewModelList {
 public:
  using Item = std::shared_ptr<ViewModel>;

  template <std::derived_from<ViewModel> TVm>
  ViewModelList(const ObservableList<std::shared_ptr<TVm>>& list)
      : Count([cell = list.Share()] { return static_cast<int>(cell->Items->size()); }),
        At([cell = list.Share()](int index) { return cell->Items->at(static_cast<std::size_t>(index)); }),
        OnChange([cell = list.Share()](auto listener) { return cell->Changed.Add(std::move(listener)); }),
        OnUpdate([cell = list.Share()](auto listener) {
          return cell->Updated.Add([listener](const auto&) { listener(); });
        }) {}

  std::function<int()> Count;
  std::function<Item(int index)> At;
  std::function<Subscription(IBindList<Item>::Handler)> OnChange;
  std::function<Subscription(std::function<void()>)> OnUpdate;
};

/// Keeps one item view per element of a list, made from the single child of a content. Kept on purpose: the views end
/// with the bind, as they would otherwise stay on screen bound to their last models.
class BindViewList final : public BaseBind {
 public:
  using BaseBind::BaseBind;

  void Reset(const ViewModelList& list, const Handle<Transform>& root, const Type& viewType);
  void Clear() override;

 private:
  std::shared_ptr<ViewWrapper> wrapper_;
};

/// Puts views on objects that are not theirs, and takes them off again when the bind is cleared. Kept on purpose: the
/// base that the two binds of borrowed views share.
class BorrowedViewsBind : public BaseBind {
 public:
  using BaseBind::BaseBind;

  void Clear() override;

 protected:
  /// The view on this object, made when it is first asked for.
  std::shared_ptr<View> ViewOn(const Handle<Transform>& object, const Type& viewType);

  /// Takes the views off the objects that are no longer children of `parent`.
  void DetachAllOutside(const Handle<Transform>& parent);

 private:
  std::vector<std::shared_ptr<View>> views_;
};

/// Gives the elements of a list to the existing children of a root, by position and only once.
class BindIpairsViewList final : public BorrowedViewsBind {
 public:
  using BorrowedViewsBind::BorrowedViewsBind;

  void Reset(const ViewModelList& list, std::string_view pattern, const Handle<Transform>& root, const Type& viewType);
};

/// Drives a recycling list: one view per cell, which serves every element that the cell comes to show.
class BindLoopViewList final : public BorrowedViewsBind {
 public:
  using BorrowedViewsBind::BorrowedViewsBind;

  void Reset(const ViewModelList& list, const Handle<LoopScrollList>& scrollList, const Type& viewType);
};

}  // namespace pulselane
