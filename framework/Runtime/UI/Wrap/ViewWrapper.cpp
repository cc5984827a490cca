#include "framework/Runtime/UI/Wrap/ViewWrapper.h"

#include "engine/ui/controls/ScrollArea.h"
#include "engine/ui/layout/Layout.h"
#include "framework/Runtime/UI/views/View.h"
#include "framework/core/GameLoop.h"
#include "framework/core/ReflectionHelper.h"
#include "framework/services/log/Log.h"

namespace pulselane {
namespace {

/// How many waiting items may get their views in one frame, should the view need more: enough to fill a screen at once.
constexpr int kMostBuiltInAFrame = 32;
/// And how many of those may hide, as a tab that shows few items does: few, so that such a frame costs little.
constexpr int kMostHiddenInAFrame = 8;

void End(const std::shared_ptr<View>& view) {
  if (!view) return;
  view->Destroy();
  DestroyImmediate(view->Go());
}

}  // namespace

ViewWrapper::ViewWrapper(const std::shared_ptr<View>& component, Handle<Transform> root, int index)
    : item_(component), viewType_(ReflectionHelper::GetHostType(*component)), content_(std::move(root)), index_(index) {
  Log::Assert(content_->ChildCount() == 1, "_content.childCount 只能有一个", {});
  if (content_->ChildCount() == 0) return;  // Kept on purpose: without a template no item gets a view
  template_ = content_->GetChild(0)->GetSceneObject();
  template_->SetActive(false);

  const auto scroll = content_->GetSceneObject()->GetComponentInParent<ScrollArea>();
  if (!scroll || scroll->Content.Get() != content_.Get()) return;
  scroll_ = scroll;
  catchUp_ = GameLoop::Ins()->OnUpdate.Add([this] { CatchUp(); });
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
  const std::ptrdiff_t built = std::ssize(existViews_);
  if (index < 0 || index > Count()) throw ArgumentOutOfRangeError("index");
  if (index < built || (waiting_.empty() && ShortOfTheView())) return Build(index, viewModel);
  waiting_.insert(waiting_.begin() + (index - built), viewModel);
}

void ViewWrapper::Build(int index, const std::shared_ptr<ViewModel>& viewModel) {
  const auto view = template_ && GetTag(viewModel.get()) == tag_ ? NewView(viewType_) : nullptr;
  // Listed before its hooks run, as they may change the list again.
  existViews_.insert(existViews_.begin() + index, view);
  if (!view) return;

  const auto copy = Instantiate(template_, content_);
  copy->GetTransform()->SetSiblingIndex(SiblingIndexFor(index));
  copy->SetActive(true);
  view->SetGameObject(copy);
  view->SetVm(viewModel);
  if (!view->IsEnded()) view->Show();
}

void ViewWrapper::RemoveItem(int index) {
  if (const auto later = index - std::ssize(existViews_); later >= 0 && later < std::ssize(waiting_)) {
    waiting_.erase(waiting_.begin() + later);
    return;
  }
  const auto position = At(index, std::ssize(existViews_));
  const auto view = std::move(*position);
  existViews_.erase(position);
  End(view);
}

// Kept on purpose: an item of another tag, or one whose view has ended, is built anew.
void ViewWrapper::ReplaceItem(int index, const std::shared_ptr<ViewModel>& viewModel) {
  if (const auto later = index - std::ssize(existViews_); later >= 0 && later < std::ssize(waiting_)) {
    waiting_[static_cast<std::size_t>(later)] = viewModel;
    return;
  }
  const auto view = *At(index, std::ssize(existViews_));
  if (view && !view->IsEnded() && GetTag(viewModel.get()) == tag_) return view->SetVm(viewModel);
  RemoveItem(index);
  AddItem(index, viewModel);
}

void ViewWrapper::Clear(int itemCount) {
  waiting_.clear();
  for (int index = std::min(itemCount, static_cast<int>(existViews_.size())) - 1; index >= 0; --index)
    RemoveItem(index);
  for (const auto& view : std::exchange(existViews_, {})) End(view);
}

ViewWrapper::Views::iterator ViewWrapper::At(int index, std::ptrdiff_t limit) {
  if (index < 0 || index >= limit) throw ArgumentOutOfRangeError("index");
  return existViews_.begin() + index;
}

int ViewWrapper::SiblingIndexFor(int index) const {
  while (index-- > 0) {
    const auto& earlier = existViews_[static_cast<std::size_t>(index)];
    if (earlier && earlier->Go()) return earlier->Go()->GetTransform()->SiblingIndex() + 1;
  }
  return template_->GetTransform()->SiblingIndex() + 1;
}

bool ViewWrapper::ShortOfTheView() const {
  if (!scroll_) return true;
  // Not yet laid out, or not shown: the views wait for the frames.
  if (!content_->GetSceneObject()->ActiveInHierarchy()) return false;
  // Laid out first, so that the views made so far count with their sizes.
  Layout::Update();
  const Rect& view = scroll_->ViewBounds();
  if (view.Size().x <= 0 || view.Size().y <= 0) return false;
  const Rect content = scroll_->BoundsInView(*content_->AsRect());
  if (scroll_->Vertical) return content.Min().y > view.Min().y - view.Size().y;
  return content.Max().x < view.Max().x + view.Size().x;
}

void ViewWrapper::CatchUp() {
  if (waiting_.empty() || !content_) return;
  // Held, as an item's hooks may end the bind that owns this.
  const auto self = SharedFrom(this);
  int hidden = 0;
  for (int built = 0;
       built < kMostBuiltInAFrame && hidden < kMostHiddenInAFrame && !waiting_.empty() && ShortOfTheView(); ++built) {
    const auto viewModel = std::move(waiting_.front());
    waiting_.pop_front();
    const auto index = static_cast<int>(existViews_.size());
    Build(index, viewModel);
    if (index >= std::ssize(existViews_)) return;  // its hooks cleared the list
    const auto& view = existViews_[static_cast<std::size_t>(index)];
    if (!view || !view->Go() || !view->Go()->ActiveInHierarchy()) ++hidden;
  }
}

}  // namespace pulselane
