#pragma once

#include <unordered_map>

#include "framework/Runtime/UI/views/View.h"

namespace pulselane {

class Canvas;

/// Opens views by their class: builds them from their templates, stacks them by level under the canvas of "UIRoot",
/// and keeps the open ones that are single. Main thread only.
class UIManager final : public ManagerBase<UIManager, UIAttribute, const Type*> {
 public:
  static void Describe(TypeBuilder<UIManager>& type);

  void CheckType(const Type& type) override;
  /// Throws `InvalidOperationError` when the scene has no "UIRoot" with a canvas.
  void Init() override;

  /// Completes with the view once it has been placed and shown: within the call when the template has been loaded
  /// before. A single view that is open, or still loading, is not built again and keeps its own view model. Kept on
  /// purpose: a second open while the first loads gets the same result.
  ViewResult OpenAsync(const Type& type, std::shared_ptr<ViewModel> viewModel = nullptr);
  template <std::derived_from<View> T>
  ViewResult OpenAsync(std::shared_ptr<ViewModel> viewModel = nullptr) {
    return OpenAsync(TypeOf<T>(), std::move(viewModel));
  }

  /// Completes with a new view that is hidden, not placed and not kept.
  ViewResult CreateView(const Type& type, std::shared_ptr<ViewModel> viewModel = nullptr);
  template <std::derived_from<View> T>
  Loading<std::shared_ptr<T>> CreateView(std::shared_ptr<ViewModel> viewModel = nullptr) {
    return Res::Convert<std::shared_ptr<T>>(CreateView(TypeOf<T>(), std::move(viewModel)),
                                            [](const auto& view) { return std::static_pointer_cast<T>(view); });
  }

  /// Starts to load the template of the class, if it is not loaded or loading yet, so that a later open completes
  /// within its call. Nothing is built or opened. Kept on purpose: the game loads its play window so.
  void Preload(const Type& type);
  template <std::derived_from<View> T>
  void Preload() {
    Preload(TypeOf<T>());
  }

  /// The canvas of "UIRoot", under which the views are placed.
  const Handle<pulselane::Canvas>& Canvas() const { return canvas_; }

  /// There is no synchronous open: these only say what to use instead. Kept on purpose: the message names `OpenAsync`,
  /// the open that there is, where it used to name a method that no longer exists.
  [[deprecated("use OpenAsync replace")]] ViewResult Open(const std::string& path,
                                                          std::shared_ptr<ViewModel> viewModel) = delete;
  [[deprecated]] ViewResult CreateView(const std::string& panelName) = delete;

  /// The open single view of the class, or null.
  std::shared_ptr<View> Get(const Type& type) const;
  template <std::derived_from<View> T>
  std::shared_ptr<T> Get() const {
    return std::static_pointer_cast<T>(Get(TypeOf<T>()));
  }

  /// Destroys the open single view of the class. One that is still loading is left to open.
  void Close(const Type& type);
  template <std::derived_from<View> T>
  void Close() {
    Close(TypeOf<T>());
  }

  /// Like `Close`, but a view that is still loading is closed as soon as it has opened, before it is ever drawn. An
  /// open that follows gets a view of its own. Kept on purpose: a domain that leaves may not wait for its windows.
  void CloseOnceOpen(const Type& type);
  template <std::derived_from<View>... T>
  void CloseOnceOpen() {
    (CloseOnceOpen(TypeOf<T>()), ...);
  }

 private:
  /// Starts to build a view for `result`. Null when that has failed at once.
  std::shared_ptr<View> Create(const Type& type, std::shared_ptr<ViewModel> viewModel, const ViewResult& result);
  void Place(const Type& type, const std::shared_ptr<View>& view);
  void Sort(const View& view) const;
  /// Throws when the manager has not been initialised or the class has no `UIAttribute`.
  const std::string& TemplatePath(const Type& type) const;
  /// The template loaded before, or null.
  std::shared_ptr<Template> KnownTemplate(const std::string& path) const;
  /// Loads a template, and remembers it once it has loaded.
  Loading<std::shared_ptr<Template>> LoadTemplate(const std::string& path);

  std::shared_ptr<IRes> res_;
  Handle<pulselane::Canvas> canvas_;
  std::unordered_map<const Type*, std::shared_ptr<View>> openedViews_;
  std::unordered_map<const Type*, ViewResult> loadingViews_;
  /// The templates that have been loaded, by path. The manager's loader keeps them.
  std::shared_ptr<std::unordered_map<std::string, std::weak_ptr<Template>>> templates_ =
      std::make_shared<std::unordered_map<std::string, std::weak_ptr<Template>>>();
};

}  // namespace pulselane
