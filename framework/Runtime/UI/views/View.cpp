#include "framework/Runtime/UI/views/View.h"

#include <unordered_map>

#include "base/Debug.h"
#include "base/Global.h"
#include "base/reflection/TypeName.h"
#include "engine/ui/CanvasGroup.h"
#include "framework/Runtime/UI/views/UIManager.h"
#include "framework/core/GameLoop.h"
#include "framework/core/ReflectionHelper.h"
#include "framework/services/log/Log.h"
#include "framework/services/scene/GameObjectExtension.h"

namespace pulselane {
namespace {

struct WiredField {
  const FieldInfo* Field;
  std::string Path;
};

const std::vector<WiredField>& WiredFieldsOf(const Type& type) {
  auto& known = Global<std::unordered_map<const Type*, std::vector<WiredField>>>::Get();
  const auto [entry, isNew] = known.try_emplace(&type);
  if (isNew) {
    for (const FieldInfo* field : type.Fields()) {
      const auto* path = field->Attributes.Find<TransformPath>();
      if (path && !field->IsProperty) entry->second.push_back({field, path->Path});
    }
  }
  return entry->second;
}

/// Nothing when the descendant lacks the component. Kept on purpose: the component is found by the field's class,
/// derived classes included, not by its simple name alone: a `Handle<Transform>` takes the `RectTransform` of a UI
/// object, and a `Handle<Button>` a `CustomButton`, where a match of names would find nothing.
Any ValueFor(const WiredField& wired, const SceneObject& root) {
  const auto child = root.Find(wired.Path);
  if (!child) throw NullReferenceError(root.Name() + " has no child for the field " + wired.Field->Name + ".");
  const Type& type = *wired.Field->ValueType;
  return type.Is<SceneObject>() ? Any(child) : Any(child->GetComponent(type));
}

}  // namespace

void ViewModel::Describe(TypeBuilder<ViewModel>& type) { type.Method("OnViewDestroy", &ViewModel::OnViewDestroy); }

/// Ties a view's life to that of its scene object. The anchor of a copied object holds nothing.
class View::Anchor final : public Component {
 public:
  std::shared_ptr<View> Held;

 private:
  void OnDestroy() override {
    if (Held && Held->anchor_.Get() == this) Held->Disconnect();
  }
};

void View::Describe(TypeBuilder<View>& type) {
  type.Interface<ICustomRes>()
      .Property("Go", &View::Go)
      .Property("ViewModel", &View::GetViewModel)
      .Property("UILevel", &View::GetUILevel)
      .Property("IsSingle", &View::IsSingle)
      .Method("SetGameObject", &View::SetGameObject)
      .Method("SetVm", &View::SetVm)
      .Method("Show", &View::Show)
      .Method("Hide", &View::Hide)
      .Method("Visible", &View::Visible)
      .Method("Close", &View::Close)
      .Method("Destroy", &View::Destroy);
}

View::View() : res_(Res::Create()) {}

void View::SetGameObject(const Handle<SceneObject>& object) {
  canvasGroup_ = GameObjectExtension::GetOrAddComponent<CanvasGroup>(object);
  go_ = object;
  ended_ = false;
  DropAnchor();
  anchor_ = go_->AddComponent<Anchor>();
  anchor_->Held = SharedFrom(this);
  WireFields();
  Start();
  // Kept on purpose: a second call replaces the subscription of the first rather than adding one, which `Destroy`,
  // taking one away, would leave running.
  if (!ended_) update_ = GameLoop::Ins()->OnUpdate.Add([this] { Tick(); });
}

void View::WireFields() {
  Any self(this);
  for (const WiredField& wired : WiredFieldsOf(ReflectionHelper::GetHostType(*this))) {
    try {
      wired.Field->Set(self, ValueFor(wired, *go_));
    } catch (const Error& error) {
      Log::Error(error);
      Debug::LogError(wired.Path + " not found");
    }
  }
}

void View::Tick() {
  replaced_.clear();
  Update();
}

// Kept on purpose: an ended view takes no model, so no bind outlives it.
void View::SetVm(std::shared_ptr<ViewModel> viewModel) {
  if (!viewModel || viewModel == viewModel_ || ended_) return;
  if (viewModel_) replaced_.push_back(viewModel_);
  viewModel_ = std::move(viewModel);
  Binding.Reset();
  OnVmChange();
  // Kept on purpose: a bind's first value may have closed the view, and the binds made after that must not stay.
  if (ended_) Binding.Reset();
}

void View::Show() {
  Visible(true);
  OnShow();
}

void View::Hide() {
  Visible(false);
  OnHide();
}

void View::Visible(bool visible) {
  canvasGroup_->SetInteractable(visible);
  canvasGroup_->SetAlpha(visible ? 1.0f : 0.0f);
  canvasGroup_->SetBlocksPointer(visible);
}

void View::Close() { UIManager::Ins().Close(ReflectionHelper::GetHostType(*this)); }

// Kept on purpose: the hooks are guarded, because a view that stopped half-way, or the owner of one, could never be
// closed again; and a second call does nothing, so that hooks and the model hear of the end once.
void View::Destroy() {
  if (ended_) return;
  Visible(false);
  ended_ = true;
  Debug::Guard([this] { OnHide(); });
  Detach();
  pulselane::Destroy(go_);
  if (viewModel_) Debug::Guard([this] { viewModel_->OnViewDestroy(); });
}

void View::Detach() { End(true); }

void View::Disconnect() { End(false); }

// In the order of destruction: the assets, the updates, the sub views, the binds.
void View::End(bool withSubViews) {
  ended_ = true;
  DropAnchor();
  res_->Release();
  update_.Reset();
  if (withSubViews) {
    for (const auto& view : std::exchange(subViews_, {})) view->Destroy();
  }
  Binding.Reset();
}

void View::DropAnchor() { pulselane::Destroy(std::exchange(anchor_, nullptr)); }

void View::AddSubView(std::shared_ptr<View> view) {
  if (!view) throw ArgumentNullError("view");
  view->Go()->GetTransform()->SetParent(go_->GetTransform(), false);
  subViews_.push_back(std::move(view));
}

ViewResult View::AddSubView(const Type& type, std::shared_ptr<ViewModel> viewModel) {
  auto result = UIManager::Ins().CreateView(type, std::move(viewModel));
  result->Callbackable().OnCallback([owner = WeakFrom(this)](auto& created) {
    const auto view = created.Result();
    if (!view) return;
    if (const auto self = owner.lock(); self && !self->ended_) return self->AddSubView(view);
    view->Destroy();  // kept on purpose: a view made for an owner that has ended would stay on screen for good
  });
  return result;
}

void View::ThrowNoViewModel(const std::type_info& wanted) const {
  throw NullReferenceError(GetType().Name() + " has no view model of the class " + ReadableName(wanted) + ".");
}

std::shared_ptr<View> NewView(const Type& type) {
  return ReflectionHelper::CreateInstance(type).As<std::shared_ptr<View>>();
}

}  // namespace pulselane
