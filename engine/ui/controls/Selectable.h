#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/ui/CanvasElement.h"
#include "engine/ui/events/PointerHandlers.h"

namespace pulselane {

class Graphic;

/// How a control shows that it is pressed or switched off. Shrink tints as well.
enum class Transition { None, Tint, Shrink };

/// The base of the controls. It catches the pointer over its own rectangle, with or without a graphic, and shows
/// presses on its whole subtree without touching any colour or transform.
class Selectable : public Behaviour, public CanvasElement, public PressHandler, public HoverHandler {
 public:
  static void Describe(TypeBuilder<Selectable>& type);

  bool Interactable() const { return interactable_; }
  void SetInteractable(bool interactable) { interactable_ = interactable; }
  /// Whether it is running and interactable, and every canvas group above it is too.
  bool AcceptsInput() const;

  void SetTransition(Transition transition) { transition_ = transition; }

  /// The graphic that stands for the control: the one on its own object unless its template names another. May be
  /// empty.
  Handle<Graphic> TargetGraphic() const;

  void OnPointerDown(const PointerEvent& event) override;
  void OnPointerUp(const PointerEvent& event) override;
  void OnPointerEnter(const PointerEvent& event) override;
  void OnPointerExit(const PointerEvent& event) override;

 protected:
  explicit Selectable(Transition transition = Transition::Shrink) : transition_(transition) {}

  void OnDisable() override;

  /// Fills a reference that a template left empty with the component at a customary path, if there is one.
  template <class T>
  void DefaultTo(Handle<T>& reference, std::string_view path) const {
    const Handle<SceneObject> child = reference ? nullptr : Owner().Find(path);
    if (child) reference = child->GetComponent<T>();
  }

 private:
  void Affect(CanvasState& state) const override;
  bool CatchesPointer() const override { return true; }
  void SetPointerState(bool pressed, bool inside);
  float PressDepth() const;

  Handle<Graphic> targetGraphic_;
  Transition transition_;
  bool interactable_ = true;
  bool pressed_ = false;
  bool inside_ = false;
  double risesUntil_ = 0;
};

}  // namespace pulselane
