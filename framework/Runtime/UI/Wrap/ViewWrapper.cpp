#include "framework/Runtime/UI/Wrap/ViewWrapper.h"

#include "base/Debug.h"
#include "engine/ui/controls/ScrollArea.h"
#include "engine/ui/layout/Layout.h"
#include "framework/Runtime/UI/views/View.h"
#include "framework/core/GameLoop.h"
#include "framework/core/ReflectionHelper.h"
#include "framework/services/log/Log.h"

namespace pulselane {
namespace {

/// At most so many items get their views in a frame: enough to fill a screen at once.
constexpr int kMostBuiltInAFrame = 32;
/// And at most so many of those may end without a view in sight (their views hid themselves, or their hooks removed
/// them), so that such a frame costs little.
constexpr int kMostHiddenInAFrame = 8;
/// At most so many items that their models hide are passed in a frame, each of which costs next to nothing.
constexpr int kMostPassedInAFrame = 4096;

void End(const std::shared_ptr<View>& view) {
  if (!view) return;
  view->Destroy();
  DestroyImmediate(view->Go());
}

bool IsShown(const ViewModel* viewModel) {
  const auto* shown = dynamic_cast<const IBindShown*>(viewModel);
  return !shown || shown->IsShown();
}

}  // namespace

ViewWrapper::ViewWrapper(const std::shared_ptr<View>& component, Handle<Transform> root, int index)
    : item_(component), viewType_(ReflectionHelper::GetHostType(*component)), content_(std::move(root)), index_(index) {
  Log::Assert(content_->ChildCount() == 1, "_content.childCount 只能有一个", {});
  if (content_->ChildCount() == 0) return;  // Kept on purpose: without a template no item gets a view
  template_ = content_->GetChild(0)->GetSceneObject();
  template_->SetActive(false);

  const auto scroll = content_->GetSceneObject()->GetComponentInParent<ScrollArea>();
  if (!scroll || scroll->Content.Get() != content_.Get() || !content_->AsRect()) return;
  scroll_ = scroll;
  // An item's failure is logged here, as it would otherwise end the frame's raise for every listener after this one.
  catchUp_ = GameLoop::Ins()->OnUpdate.Add([this] { Debug::Guard([this] { CatchUp(); }); });
}

int ViewWrapper::GetTag(const ViewModel* viewModel) {
  const auto* tagged = dynamic_cast<const IBindMulView*>(viewModel);
  return tagged ? tagged->Tag() : 0;
}

ViewWrapper::Handler ViewWrapper::GetBindListFunc() {
  return [self = SharedFrom(this)](CollectionChange kind, const std::shared_ptr<ViewModel>& viewModel, int index) {
    switch (kind) {
      case CollectionChange::Add: return self->AddItem(index, viewModel);
      case CollectionChange::Remove: return self->RemoveItem(index);
      case CollectionChange::Replace: return self->ReplaceItem(index, viewModel);
      case CollectionChange::Move: return;
      case CollectionChange::Reset: return self->Clear(index);
    }
    ThrowUnknownChange();
  };
}

void ViewWrapper::AddItem(int index, const std::shared_ptr<ViewModel>& viewModel) {
  if (index < 0 || index > Count()) throw ArgumentOutOfRangeError("index");
  // Listed before its hooks run, as they may change the list again.
  items_.insert(items_.begin() + index, Item{.Model = viewModel});
  if (scroll_ && static_cast<std::size_t>(index) >= reached_) {
    if (wasShort_) CatchUp();
    return;
  }
  ++reached_;
  if (scroll_ && !IsShown(viewModel.get())) return Wait(items_[static_cast<std::size_t>(index)]);
  static_cast<void>(Build(index));
}

void ViewWrapper::RemoveItem(int index) {
  const auto position = At(index);
  const auto view = std::move(position->Shows);
  items_.erase(position);
  if (static_cast<std::size_t>(index) < reached_) --reached_;
  End(view);
}

// Kept on purpose: an item of another tag, or one whose view has ended, is built anew.
void ViewWrapper::ReplaceItem(int index, const std::shared_ptr<ViewModel>& viewModel) {
  Item& item = *At(index);
  // Beyond the frontier an item may still have the view that it got before a hidden item, shown again, brought the
  // frontier back; such a view takes the new model as any other does. One without a view starts afresh, and so no
  // longer waits for the old model to be shown.
  if (static_cast<std::size_t>(index) >= reached_ && !item.Shows) {
    item = Item{.Model = viewModel};
    return;
  }
  if (item.Shows && !item.Shows->IsEnded() && IsMine(viewModel.get())) {
    item.Model = viewModel;
    return item.Shows->SetVm(viewModel);
  }
  RemoveItem(index);
  AddItem(index, viewModel);
}

void ViewWrapper::Clear(int itemCount) {
  for (int index = std::min(itemCount, Count()) - 1; index >= 0; --index) RemoveItem(index);
  for (const auto& item : std::exchange(items_, {})) End(item.Shows);
  reached_ = 0;
}

ViewWrapper::Items::iterator ViewWrapper::At(int index) {
  if (index < 0 || index >= Count()) throw ArgumentOutOfRangeError("index");
  return items_.begin() + index;
}

int ViewWrapper::SiblingIndexFor(int index) const {
  while (index-- > 0) {
    const auto& earlier = items_[static_cast<std::size_t>(index)].Shows;
    if (earlier && earlier->Go()) return earlier->Go()->GetTransform()->SiblingIndex() + 1;
  }
  return template_->GetTransform()->SiblingIndex() + 1;
}

bool ViewWrapper::IsMine(const ViewModel* viewModel) const { return template_ && GetTag(viewModel) == tag_; }

std::shared_ptr<View> ViewWrapper::Build(int index) {
  Item& item = items_[static_cast<std::size_t>(index)];
  item.Shown.Reset();
  if (!IsMine(item.Model.get())) return nullptr;
  const auto view = item.Shows = NewView(viewType_);
  const auto viewModel = item.Model;

  const auto copy = Instantiate(template_, content_);
  copy->GetTransform()->SetSiblingIndex(SiblingIndexFor(index));
  copy->SetActive(true);
  view->SetGameObject(copy);
  view->SetVm(viewModel);
  if (!view->IsEnded()) view->Show();
  return view;
}

void ViewWrapper::Wait(Item& item) {
  auto* shown = dynamic_cast<IBindShown*>(item.Model.get());
  if (shown && !item.Shown) item.Shown = shown->OnShownChange([this] { shownAgain_ = true; });
}

void ViewWrapper::CatchUp() {
  if (catchingUp_ || !content_ || !content_->GetSceneObject()->ActiveInHierarchy()) return;
  // The frontier goes back to the first item that it passed hidden and that is now shown.
  if (std::exchange(shownAgain_, false)) {
    for (std::size_t index = 0; index < reached_; ++index) {
      const Item& item = items_[index];
      if (!item.Shows && IsMine(item.Model.get()) && IsShown(item.Model.get())) {
        reached_ = index;
        break;
      }
    }
  }
  if (reached_ >= items_.size()) return;

  // Held, as an item's hooks may end the bind that owns this.
  const auto self = SharedFrom(this);
  // Let go however the look ends, as an item's hooks may fail, so that a failing item does not stop the items after it.
  struct EndOfLook {
    bool& catchingUp;
    ~EndOfLook() { catchingUp = false; }
  } endOfLook{catchingUp_ = true};
  Layout::Update();
  float edge = FarEdge();
  int built = 0;
  int hidden = 0;
  int passed = 0;
  // An item's hooks may also destroy the window that holds the list.
  while (scroll_ && reached_ < items_.size()) {
    Item& item = items_[reached_];
    if (item.Shows || !IsMine(item.Model.get())) {
      edge = EdgeOf(item.Shows).value_or(edge);
      ++reached_;
      continue;
    }
    if (!IsShown(item.Model.get())) {
      Wait(item);
      ++reached_;
      if (++passed == kMostPassedInAFrame) break;
      continue;
    }
    if (!IsShort(edge) || built == kMostBuiltInAFrame || hidden == kMostHiddenInAFrame) break;

    const auto index = static_cast<int>(reached_++);
    const auto view = Build(index);
    ++built;
    Layout::Update();
    if (const auto madeEdge = EdgeOf(view)) {
      edge = *madeEdge;
    } else {
      ++hidden;  // or its hooks removed it
    }
  }
  wasShort_ = scroll_ && IsShort(edge);
}

std::optional<float> ViewWrapper::EdgeOf(const std::shared_ptr<View>& view) const {
  if (!scroll_ || !view || view->IsEnded() || !view->Go() || !view->Go()->ActiveInHierarchy()) return std::nullopt;
  const auto* rect = view->Go()->GetTransform()->AsRect();
  if (!rect) return std::nullopt;
  const Rect bounds = scroll_->BoundsInView(*rect);
  return scroll_->Vertical ? bounds.Min().y : bounds.Max().x;
}

float ViewWrapper::FarEdge() const {
  for (std::size_t index = reached_; index-- > 0;) {
    if (const auto edge = EdgeOf(items_[index].Shows)) return *edge;
  }
  const Rect content = scroll_->BoundsInView(*content_->AsRect());
  return scroll_->Vertical ? content.Max().y : content.Min().x;
}

bool ViewWrapper::IsShort(float edge) const {
  const Rect& view = scroll_->ViewBounds();
  if (view.Size().x <= 0 || view.Size().y <= 0) return false;
  return scroll_->Vertical ? edge > view.Min().y - view.Size().y : edge < view.Max().x + view.Size().x;
}

}  // namespace pulselane
