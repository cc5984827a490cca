#pragma once

#include <functional>

#include "base/Event.h"
#include "engine/scene/Behaviour.h"
#include "engine/ui/events/PointerHandlers.h"

namespace pulselane {

/// Turns the pointer and selection events of its object into events that anyone can listen to. Kept on purpose: it
/// takes the engine's pointer and selection handlers, as the engine has no event-trigger component, and so has no
/// slot for a drop, a move, a submit or a cancel, which the engine does not report.
class EventTriggerListener : public Behaviour,
                             public PressHandler,
                             public HoverHandler,
                             public DragHandler,
                             public WheelHandler,
                             public SelectionHandler {
 public:
  /// A listener of the events that carry the pointer's data.
  using VoidDelegate2 = std::function<void(const PointerEvent&)>;

  static void Describe(TypeBuilder<EventTriggerListener>& type);

  /// The object's listener, which is added when it has none.
  static Handle<EventTriggerListener> Get(const Handle<SceneObject>& object);

  Event<> onClick;
  Event<> onDown;
  Event<> onDrag;
  Event<PointerEvent> onEndDrag;
  Event<PointerEvent> onScroll;
  Event<> onEnter;
  Event<> onExit;
  Event<> onUp;
  Event<> onSelect;
  Event<> onUpdateSelect;

  void OnPointerClick(const PointerEvent&) override { onClick.Invoke(); }
  void OnPointerDown(const PointerEvent&) override { onDown.Invoke(); }
  void OnDrag(const PointerEvent&) override { onDrag.Invoke(); }
  void OnEndDrag(const PointerEvent& event) override { onEndDrag.Invoke(event); }
  void OnScroll(const PointerEvent& event) override { onScroll.Invoke(event); }
  void OnPointerEnter(const PointerEvent&) override { onEnter.Invoke(); }
  void OnPointerExit(const PointerEvent&) override { onExit.Invoke(); }
  void OnPointerUp(const PointerEvent&) override { onUp.Invoke(); }
  void OnSelect() override { onSelect.Invoke(); }
  void OnUpdateSelected() override { onUpdateSelect.Invoke(); }
};

}  // namespace pulselane
