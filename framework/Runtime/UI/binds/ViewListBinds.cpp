/*
 * Shows a list's view models through item views, either made per element or placed on existing
 * objects. Reset connects a bind and Clear undoes it, and ended binds are pooled, so one object
 * may go through both repeatedly. The loop and by-position binds share views_, where ViewOn finds
 * or adds the view of an object. View hooks may call back in, so clearing and detaching empty or
 * copy the member first.
 */
#include "framework/Runtime/UI/binds/ViewListBinds.h"

#include <algorithm>

#include "framework/Runtime/UI/Wrap/ViewWrapper.h"
#include "framework/Runtime/UI/scroll/LoopScrollList.h"
#include "framework/Runtime/UI/views/View.h"
#include "framework/services/log/Log.h"

namespace pulselane {

void BindViewList::Reset(const ViewModelList& list, const Handle<Transform>& root, const Type& viewType) {
  wrapper_ = std::make_shared<ViewWrapper>(NewView(viewType), root);
  // Kept on purpose: an item's hooks may change the list, so the wrapper listens only once it has caught up.
  for (int index = 0; index < list.Count(); ++index) wrapper_->AddItem(index, list.At(index));
  listeners_[0] = list.OnChange(wrapper_->GetBindListFunc());
}

void BindViewList::Clear() {
  BaseBind::Clear();
  if (wrapper_) {
    // The member is null before the items end, so a hook that calls Clear again finds nothing left
    // to do.
    const auto wrapper = std::exchange(wrapper_, nullptr);
    wrapper->Clear(wrapper->Count());
  }
}

void BorrowedViewsBind::Clear() {
  BaseBind::Clear();
  for (const auto& view : std::exchange(views_, {})) view->Detach();
}

std::shared_ptr<View> BorrowedViewsBind::ViewOn(const Handle<Transform>& object, const Type& viewType) {
  // Ended views go first, so the search below neither asks them for their object nor hands one
  // out. A view that is found is returned as it is, whatever viewType says.
  std::erase_if(views_, [](const auto& view) { return view->IsEnded(); });
  const auto go = object->GetSceneObject();
  const auto known = std::ranges::find(views_, go.Get(), [](const auto& view) { return view->Go().Get(); });
  if (known != views_.end()) return *known;
  auto view = views_.emplace_back(NewView(viewType));
  view->SetGameObject(go);
  return view;
}

void BorrowedViewsBind::DetachAllOutside(const Handle<Transform>& parent) {
  for (const auto& view : std::vector(views_)) {
    if (!view->IsEnded() && view->Go()->GetTransform()->Parent() != parent) view->Detach();
  }
}

void BindIpairsViewList::Reset(const ViewModelList& list, std::string_view pattern, const Handle<Transform>& root,
                               const Type& viewType) {
  Log::Assert(pattern.find("[?]") != std::string_view::npos, std::string(pattern) + " not match (skill[?]) pattern.",
              {});
  // A class that makes no view, such as an abstract one or one that is no view, leaves every child without one.
  const bool canMake =
      viewType.IsAssignableTo(TypeOf<View>()) &&
      std::ranges::any_of(viewType.Constructors(), [](const MethodInfo& made) { return made.Accepts({}); });
  std::vector<std::shared_ptr<View>> views;
  views.reserve(root->ChildCount());
  for (int index = 0; index < root->ChildCount(); ++index) {
    const auto child = root->GetChild(index);
    if (canMake) {
      views.push_back(ViewOn(child, viewType));
    } else {
      Log::Assert(false, child->GetSceneObject()->Name() + " must have view component", {});
    }
  }
  // With 5 children and 3 elements, views 0 to 2 get a model and the last two get none.
  for (int index = 0; const auto& view : views) {
    if (index < list.Count()) view->SetVm(list.At(index++));
  }
}

void BindLoopViewList::Reset(const ViewModelList& list, const Handle<LoopScrollList>& scrollList,
                             const Type& viewType) {
  const auto refill = [this, scrollList, count = list.Count] {
    scrollList->SetTotalCount(count());
    scrollList->RefillCells();
    DetachAllOutside(scrollList->Content);  // the elements that spare cells last showed may have left the list
  };
  listeners_[0] = list.OnUpdate(refill);
  // At is copied, but viewType is held by reference, so that object must outlive the subscription.
  listeners_[1] = scrollList->OnItemShow.Add([this, at = list.At, &viewType](const Handle<Transform>& cell, int index) {
    ViewOn(cell, viewType)->SetVm(at(index));
  });
  // The first fill comes after both listeners are in place, so cells shown during it get their
  // views.
  refill();
}

}  // namespace pulselane
