#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/scene/SceneObject.h"
#include "framework/Runtime/UI/binds/UIBindFactory.h"
#include "framework/Runtime/UI/views/ViewModel.h"
#include "framework/core/ManagerBase.h"
#include "framework/services/assets/Res.h"

namespace pulselane {

class CanvasGroup;
class View;

/// The layers of the views, from back to front.
enum class UILevel { None, Bg, Common, Pop, Toast, Guide, FullScreen };

/// For views that want to track their own state; `View` does not.
enum class ViewState { Show, Hide, Destroy };

/// Marks a class of view that the `UIManager` can open, and names its template.
class UIAttribute : public ManagerAttribute {
 public:
  explicit UIAttribute(std::string path) : ManagerAttribute(-1), path_(std::move(path)) {}
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
};

/// Marks a field of a view that receives the descendant at `Path`, or its component of the field's type. The empty
/// path is the view's own object.
struct TransformPath : Attribute {
  explicit TransformPath(std::string path = {}) : Path(std::move(path)) {}
  std::string Path;
};

/// A view that is being built.
using ViewResult = Loading<std::shared_ptr<View>>;

/// Base of every window and list item: one scene object, fields wired to its children, and binds to a view model.
///
/// Make it with `make_shared`. Its scene object keeps it alive, and does so until the end of the frame in which it is
/// destroyed, so a view may close itself from any of its own commands, binds and hooks.
class View : public Object, public ICustomRes {
 public:
  static void Describe(TypeBuilder<View>& type);

  View(const View&) = delete;
  View& operator=(const View&) = delete;

  const Handle<SceneObject>& Go() const { return go_; }
  /// Kept on purpose: named so, as `ViewModel` names the class; likewise `GetUILevel`.
  const std::shared_ptr<ViewModel>& GetViewModel() const { return viewModel_; }
  std::shared_ptr<IRes> GetRes() final { return res_; }

  /// The view model as the class that this view expects. Throws `NullReferenceError` for none and for another class.
  /// Kept on purpose: the cast that every view's `OnVmChange` needs.
  template <std::derived_from<ViewModel> T>
  T& Vm() const {
    if (auto* viewModel = dynamic_cast<T*>(viewModel_.get())) return *viewModel;
    ThrowNoViewModel(typeid(T));
  }

  virtual UILevel GetUILevel() const { return UILevel::Common; }
  /// Whether the manager keeps the view as the one open instance of its class.
  virtual bool IsSingle() const { return true; }

  /// Takes the scene object, wires the fields, runs `Start` and begins to run `Update`.
  void SetGameObject(const Handle<SceneObject>& object);

  /// Ends the binds and runs `OnVmChange`. Null and the current view model change nothing.
  void SetVm(std::shared_ptr<ViewModel> viewModel);

  void Show();
  void Hide();
  /// Without the hooks. An invisible view keeps its layout and still updates, but lets the pointer through.
  void Visible(bool visible);

  /// Closes the open view of this class through the manager: nothing happens when it is not single or still loading.
  void Close();

  /// Ends the view with its sub views and its scene object. A hook's failure is logged, and a second call does
  /// nothing.
  virtual void Destroy();

  /// Ends the updates, the binds and the sub views, releases the assets and leaves the scene object as it is. A view
  /// also ends by itself, without its hooks, when someone else destroys its scene object. Kept on purpose: the list
  /// binds end the views on objects that they only borrow with this.
  void Detach();

  /// True once the view has been destroyed or detached. Kept on purpose: the manager and the binds ask it.
  bool IsEnded() const { return ended_; }

  /// Moves the view's object under this one's, keeping its local placement. It is destroyed with this view. Kept on
  /// purpose: null throws `ArgumentNullError`.
  void AddSubView(std::shared_ptr<View> view);

  /// Builds a view from its template and adds it, hidden, once it is there.
  ViewResult AddSubView(const Type& type, std::shared_ptr<ViewModel> viewModel = nullptr);
  template <std::derived_from<View> T>
  ViewResult AddSubView(std::shared_ptr<ViewModel> viewModel = nullptr) {
    return AddSubView(TypeOf<T>(), std::move(viewModel));
  }

  /// Binds made here end with the next view model, and with the view.
  UIBindFactory Binding{this};

 protected:
  View();

  /// Runs once the fields are wired, before any view model is set.
  virtual void Start() {}
  virtual void Update() {}
  virtual void OnShow() {}
  /// Also runs at the start of `Destroy`.
  virtual void OnHide() {}
  /// Binds the new view model.
  virtual void OnVmChange() = 0;

  /// The first sub view that is a `T`, or null.
  template <std::derived_from<View> T>
  std::shared_ptr<T> GetSubView() const {
    for (const auto& view : subViews_) {
      if (auto found = std::dynamic_pointer_cast<T>(view)) return found;
    }
    return nullptr;
  }

 private:
  class Anchor;

  [[noreturn]] void ThrowNoViewModel(const std::type_info& wanted) const;
  void WireFields();
  void Tick();
  /// `Detach` without the sub views.
  void Disconnect();
  void End(bool withSubViews);
  void DropAnchor();

  Handle<SceneObject> go_;
  Handle<CanvasGroup> canvasGroup_;
  Handle<Anchor> anchor_;
  std::shared_ptr<ViewModel> viewModel_;
  /// Replaced view models stay until the next frame: one of them may be running the code that replaced it.
  std::vector<std::shared_ptr<ViewModel>> replaced_;
  std::shared_ptr<IRes> res_;
  std::vector<std::shared_ptr<View>> subViews_;
  Subscription update_;
  bool ended_ = false;
};

/// A new view of a compiled or an interpreted class, as yet without a scene object. Kept on purpose: the manager and
/// the list binds make their views through this.
std::shared_ptr<View> NewView(const Type& type);

}  // namespace pulselane
