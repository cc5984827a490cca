#include "framework/Runtime/UI/views/UIManager.h"

#include <algorithm>

#include "base/Debug.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "framework/execution/Executors.h"
#include "framework/services/log/Log.h"

namespace pulselane {
namespace {

ViewResult NewResult() { return std::make_shared<ViewResult::element_type>(); }

void Attach(View& view, const Template& source, std::shared_ptr<ViewModel> viewModel) {
  const auto copy = source.Instantiate();
  copy->SetName(source.Prototype()->Name());
  try {
    view.SetGameObject(copy);
    view.SetVm(std::move(viewModel));
    view.Visible(false);
  } catch (...) {
    view.Detach();
    Destroy(copy);
    // Kept on purpose: the half-built view is ended and the failure logged, as most opens are not awaited.
    Log::Error(std::current_exception());
    throw;
  }
}

/// Builds the view from its template into `result`: with the view, or with the failure.
void Complete(const std::shared_ptr<View>& view, const std::string& path, const std::shared_ptr<Template>& source,
              std::shared_ptr<ViewModel> viewModel, const ViewResult& result) {
  std::exception_ptr failure;
  try {
    if (!source) {
      Log::Error("Not found the window path = \"" + path + "\".");
      throw FileNotFoundError(path);
    }
    Attach(*view, *source, std::move(viewModel));
  } catch (...) {
    failure = std::current_exception();
  }
  result->UpdateProgress(1);
  failure ? result->SetException(failure) : result->SetResult(view);
}

Routine Build(std::shared_ptr<View> view, std::string path, Loading<std::shared_ptr<Template>> load,
              std::shared_ptr<ViewModel> viewModel, ViewResult result) {
  while (!load->IsDone()) {
    result->UpdateProgress(load->Progress());
    co_yield NextFrame;
  }
  Complete(view, path, load->Result(), std::move(viewModel), result);
}

}  // namespace

void UIManager::Describe(TypeBuilder<UIManager>& type) { type.Base<ManagerBase>(); }

void UIManager::CheckType(const Type& type) {
  if (const auto* attribute = type.Attributes().Find<UIAttribute>()) ClassDataMap()[&type] = {attribute, &type};
}

void UIManager::Init() {
  const auto root = Scene::Get().Find("UIRoot");
  canvas_ = root ? root->GetComponent<pulselane::Canvas>() : nullptr;
  if (!canvas_) throw InvalidOperationError("The scene has no object \"UIRoot\" with a canvas.");
  root->KeepAcrossScenes();
  res_ = Res::Create();
}

ViewResult UIManager::OpenAsync(const Type& type, std::shared_ptr<ViewModel> viewModel) {
  if (const auto loading = loadingViews_.find(&type); loading != loadingViews_.end()) return loading->second;

  auto result = NewResult();
  // The first callback of the plain form, which runs first, so that the caller's own callbacks and awaits find the view
  // placed, shown and kept.
  static_cast<AsyncResult<>&>(*result).Callbackable().OnCallback([this, &type, &done = *result](auto&) {
    std::erase_if(loadingViews_, [&](const auto& loading) { return loading.second.get() == &done; });
    if (const auto view = done.Result()) Place(type, view);
  });

  // Kept on purpose: a kept view that was destroyed directly is passed over and a new one built, since completing the
  // open with it would give a view that can no longer be shown.
  if (const auto open = Get(type); open && !open->IsEnded()) {
    result->UpdateProgress(1);
    result->SetResult(open);
  } else if (const auto view = Create(type, std::move(viewModel), result); !result->IsDone() && view->IsSingle()) {
    loadingViews_[&type] = result;
  }
  return result;
}

ViewResult UIManager::CreateView(const Type& type, std::shared_ptr<ViewModel> viewModel) {
  auto result = NewResult();
  Create(type, std::move(viewModel), result);
  return result;
}

std::shared_ptr<View> UIManager::Create(const Type& type, std::shared_ptr<ViewModel> viewModel,
                                        const ViewResult& result) {
  try {
    const std::string& path = TemplatePath(type);
    auto view = NewView(type);
    // An asynchronous load takes a frame even for a template that is already there, so a known one is used at once.
    if (const auto source = KnownTemplate(path)) {
      Complete(view, path, source, std::move(viewModel), result);
      return view;
    }
    Executors::RunOnCoroutineNoReturn(Build(view, path, LoadTemplate(path), std::move(viewModel), result));
    return view;
  } catch (...) {
    Log::Error(std::current_exception());
    result->SetException(std::current_exception());
    return nullptr;
  }
}

void UIManager::Preload(const Type& type) {
  const std::string& path = TemplatePath(type);
  if (!KnownTemplate(path)) LoadTemplate(path);
}

const std::string& UIManager::TemplatePath(const Type& type) const {
  if (!res_) throw InvalidOperationError("The UI manager has not been initialised.");
  const ClassData* data = GetClassData(type);
  if (!data) throw ArgumentError(type.FullName() + " is not registered with a UIAttribute, so it has no template.");
  return static_cast<const UIAttribute&>(*data->Attribute).Path();
}

std::shared_ptr<Template> UIManager::KnownTemplate(const std::string& path) const {
  const auto known = templates_->find(path);
  return known == templates_->end() ? nullptr : known->second.lock();
}

// The asset layer reads a path only once however many loads of it are under way.
Loading<std::shared_ptr<Template>> UIManager::LoadTemplate(const std::string& path) {
  auto load = res_->LoadAssetAsync<Template>(path);
  load->Callbackable().OnCallback([templates = templates_, path](auto& done) {
    if (!done.Exception() && done.Result()) (*templates)[path] = done.Result();
  });
  return load;
}

// Kept on purpose: a view that ended before its open completed is neither placed nor kept, and a failing `OnShow` is
// logged.
void UIManager::Place(const Type& type, const std::shared_ptr<View>& view) {
  if (view->IsEnded()) return;
  Sort(*view);
  Debug::Guard([&] { view->Show(); });  // it is on screen either way, so it must stay closable
  if (view->IsSingle() && !view->IsEnded()) openedViews_[&type] = view;
}

void UIManager::Sort(const View& view) const {
  const auto root = canvas_->GetTransform();
  const auto transform = view.Go()->GetTransform();
  transform->SetParent(root, false);
  transform->SetAsLastSibling();

  int position = transform->SiblingIndex();
  for (const auto& [type, other] : openedViews_) {
    if (other->IsEnded() || other->GetUILevel() <= view.GetUILevel()) continue;
    const auto blocker = other->Go()->GetTransform();
    if (blocker->Parent() == root) position = std::min(position, blocker->SiblingIndex());
  }
  transform->SetSiblingIndex(position);
}

std::shared_ptr<View> UIManager::Get(const Type& type) const {
  const auto open = openedViews_.find(&type);
  return open == openedViews_.end() ? nullptr : open->second;
}

void UIManager::Close(const Type& type) {
  if (const auto open = openedViews_.extract(&type)) open.mapped()->Destroy();
}

// Views of one class open in the order in which they were asked for, so this never closes a later one.
void UIManager::CloseOnceOpen(const Type& type) {
  const auto loading = loadingViews_.extract(&type);
  if (!loading) return Close(type);
  loading.mapped()->Callbackable().OnCallback([this, &type](auto&) { Close(type); });
}

}  // namespace pulselane
