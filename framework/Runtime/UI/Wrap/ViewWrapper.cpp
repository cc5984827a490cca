#include "framework/Runtime/UI/Wrap/ViewWrapper.h"

#include "framework/Runtime/UI/views/View.h"
#include "framework/core/ReflectionHelper.h"
#include "framework/services/log/Log.h"

namespace pulselane {
namespace {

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
  const auto view = template_ && GetTag(viewModel.get()) == tag_ ? NewView(viewType_) : nullptr;
  // Listed before its hooks run, as they may change the list again.
  existViews_.insert(At(index, std::ssize(existViews_) + 1), view);
  if (!view) return;

  const auto copy = Instantiate(template_, content_);
  copy->GetTransform()->SetSiblingIndex(SiblingIndexFor(index));
  copy->SetActive(true);
  view->SetGameObject(copy);
  view->SetVm(viewModel);
  if (!view->IsEnded()) view->Show();
}

void ViewWrapper::RemoveItem(int index) {
  const auto position = At(index, std::ssize(existViews_));
  const auto view = std::move(*position);
  existViews_.erase(position);
  End(view);
}

// Kept on purpose: an item of another tag, or one whose view has ended, is built anew.
void ViewWrapper::ReplaceItem(int index, const std::shared_ptr<ViewModel>& viewModel) {
  const auto view = *At(index, std::ssize(existViews_));
  if (view && !view->IsEnded() && GetTag(viewModel.get()) == tag_) return view->SetVm(viewModel);
  RemoveItem(index);
  AddItem(index, viewModel);
}

void ViewWrapper::Clear(int itemCount) {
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

}  // namespace pulselane
