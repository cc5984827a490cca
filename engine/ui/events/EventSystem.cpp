/*
 * Follows each pointer through a gesture that lasts from frame to frame, and sends the differences
 * to handlers as presses, drags, hovers and wheel turns. Process runs once per UI phase; Follow
 * updates the pointer's event, hit-tests, and then hovers, presses or drags, and releases, in that
 * order. The targets of a press and a drag are chosen when the pointer goes down and kept until
 * the release, while hovering follows the current hit. Handlers may destroy objects, so targets
 * are held as handles.
 */
#include "engine/ui/events/EventSystem.h"

#include <algorithm>

#include "base/Debug.h"
#include "engine/host/Application.h"
#include "engine/input/Input.h"
#include "engine/ui/CanvasStack.h"

namespace pulselane {
namespace {

constexpr float kDragThreshold = 20;  // in UI units

SceneObject* ParentOf(const SceneObject& object) {
  const auto parent = object.GetTransform()->Parent();
  return parent ? &parent->Owner() : nullptr;
}

template <class Handler>
Handler* AsHandler(Component& component) {
  // The handler interfaces do not derive from Component, so only a dynamic cast can find them.
  return component.IsActiveAndEnabled() ? dynamic_cast<Handler*>(&component) : nullptr;
}

// The search includes the object itself, and gives null for a null object or when no ancestor has
// such a handler.
template <class Handler>
SceneObject* NearestWith(SceneObject* object) {
  const auto handles = [](const auto& component) { return AsHandler<Handler>(*component) != nullptr; };
  while (object && std::ranges::none_of(object->Components(), handles)) object = ParentOf(*object);
  return object;
}

// Any handler may destroy the object or change its components, so both are looked at afresh for each.
template <class Handler, class Visitor>
void ForEachHandler(Handle<SceneObject> object, Visitor visit) {
  for (std::size_t index = 0; object && index < object->Components().size(); ++index) {
    if (Handler* handler = AsHandler<Handler>(*object->Components()[index])) Debug::Guard([&] { visit(*handler); });
  }
}

template <class Handler, class... Args>
void Send(Handle<SceneObject> object, void (Handler::*message)(const Args&...), const Args&... args) {
  ForEachHandler<Handler>(std::move(object), [&](Handler& handler) { (handler.*message)(args...); });
}

bool BeginsDrag(const Handle<SceneObject>& object, const PointerEvent& event) {
  // Positions are pixels and the threshold is in UI units, so at a scale of 2 the pointer must
  // travel 40 pixels.
  bool begins = glm::distance(event.Position, event.PressPosition) >= kDragThreshold * UiScale();
  ForEachHandler<DragHandler>(object, [&](const DragHandler& handler) { begins |= handler.DragsAtOnce(); });
  return begins;
}

}  // namespace

EventSystem::EventSystem() : frame_(Application::Get().Subscribe(FramePhase::UiEvents, [this] { Process(); })) {
  Input::Get();  // it must be listening before the frame in which it is first read
}

Handle<SceneObject> EventSystem::HitTest(Vector2 position) const { return CanvasStack::Get().HitTest(position); }

bool EventSystem::Reaches(Vector2 position, const SceneObject& object) const {
  const auto hit = HitTest(position);
  return hit && hit->GetTransform()->IsChildOf(*object.GetTransform());
}

bool EventSystem::IsPointerOverUi() const { return static_cast<bool>(HitTest(Input::Get().PrimaryPointer().Position)); }

void EventSystem::SetSelected(Handle<SceneObject> object) {
  if (object == selected_) return;
  // The selection changes before OnDeselect runs. If that handler selects something else, the
  // check below fails and the outdated OnSelect is not sent.
  Send(std::exchange(selected_, object), &SelectionHandler::OnDeselect);
  if (selected_ == object) Send(object, &SelectionHandler::OnSelect);
}

void EventSystem::Process() {
  for (const Pointer& pointer : Input::Get().Pointers()) Follow(pointer);
  // The primary pointer keeps its gesture while it is up, as it can still hover and its last
  // position is needed for the next Delta.
  std::erase_if(gestures_, [](const Gesture& gesture) {
    return !gesture.Down && gesture.Event.PointerId != Input::kPrimaryPointer;
  });
  if (!Application::Get().IsPaused()) Send(selected_, &SelectionHandler::OnUpdateSelected);
}

EventSystem::Gesture& EventSystem::GestureOf(const Pointer& pointer) {
  for (Gesture& gesture : gestures_) {
    if (gesture.Event.PointerId == pointer.Id) return gesture;
  }
  // Adding a gesture may move the others in memory, so a reference from an earlier call must not
  // be kept.
  Gesture& gesture = gestures_.emplace_back();
  gesture.Event.PointerId = pointer.Id;
  return gesture;
}

void EventSystem::Follow(const Pointer& pointer) {
  Gesture& gesture = GestureOf(pointer);
  PointerEvent& event = gesture.Event;
  const bool primary = pointer.Id == Input::kPrimaryPointer;
  // This also runs while paused, so the first Delta after a pause does not contain all the
  // movement made during it.
  event.Delta = pointer.Position - event.Position;
  event.Position = pointer.Position;
  event.Wheel = primary ? Input::Get().Wheel() : Vector2();

  if (Application::Get().IsPaused()) {
    // A pause ends the press without a click, and the line below then takes the pointer off
    // everything it hovered over.
    if (gesture.Down) Release(gesture, false);
    Hover(gesture, nullptr);
    return;
  }

  const bool moved = event.Delta != Vector2();
  const bool scrolled = event.Wheel != Vector2();
  // Worked out before Press sets Down, so a press that is already over in its first frame is not
  // released until the pointer is next followed.
  const bool released = gesture.Down && !pointer.Held;
  if (!moved && !scrolled && !pointer.Pressed && !released) return;

  event.Hit = HitTest(pointer.Position);
  Hover(gesture, event.Hit.Get());
  if (pointer.Pressed) {
    Press(gesture);
  } else if (gesture.Down && moved) {
    Drag(gesture);
  }
  if (released) Release(gesture, true);
  if (scrolled) Send(NearestWith<WheelHandler>(event.Hit.Get()), &WheelHandler::OnScroll, event);
  // Other pointers exist only while they are down, so nothing may stay hovered after their
  // release.
  if (!primary && !gesture.Down) Hover(gesture, nullptr);
}

void EventSystem::Hover(Gesture& gesture, SceneObject* hit) {
  const Handle<SceneObject> target = hit;
  auto& hovered = gesture.Hovered;
  for (auto& object : hovered) {
    // Moving from a parent to its child keeps the parent hovered, so it gets neither an exit nor a
    // second enter.
    const bool stillOver = object && target && target->GetTransform()->IsChildOf(*object->GetTransform());
    if (!stillOver) Send(std::exchange(object, nullptr), &HoverHandler::OnPointerExit, gesture.Event);
  }
  std::erase(hovered, Handle<SceneObject>());

  // New objects are gathered behind the known ones before any of them is told, as an enter handler
  // may change the hierarchy that this loop climbs.
  const std::size_t known = hovered.size();
  for (SceneObject* object = target.Get(); (object = NearestWith<HoverHandler>(object)); object = ParentOf(*object)) {
    if (std::ranges::find(hovered, Handle(object)) == hovered.end()) hovered.emplace_back(object);
  }
  for (const auto& object : std::span(hovered).subspan(known)) {
    Send(object, &HoverHandler::OnPointerEnter, gesture.Event);
  }
}

void EventSystem::Press(Gesture& gesture) {
  PointerEvent& event = gesture.Event;
  event.PressPosition = event.Position;
  gesture.Down = true;
  gesture.Pressed = NearestWith<PressHandler>(event.Hit.Get());
  gesture.Dragged = NearestWith<DragHandler>(event.Hit.Get());
  // A press where nothing can be selected passes null and so clears the selection.
  SetSelected(NearestWith<SelectionHandler>(event.Hit.Get()));
  Send(gesture.Pressed, &PressHandler::OnPointerDown, event);
  Send(gesture.Dragged, &DragHandler::OnPotentialDrag, event);
}

void EventSystem::Drag(Gesture& gesture) {
  PointerEvent& event = gesture.Event;
  if (!event.Dragging) {
    if (!gesture.Dragged || !BeginsDrag(gesture.Dragged, event)) return;
    event.Dragging = true;
    // For a button in a list, the button gets its OnPointerUp here and is forgotten, so the
    // release cannot click it. A slider is both pressed and dragged, and keeps its press.
    if (gesture.Pressed != gesture.Dragged) {
      Send(std::exchange(gesture.Pressed, nullptr), &PressHandler::OnPointerUp, event);
    }
    Send(gesture.Dragged, &DragHandler::OnBeginDrag, event);
  }
  Send(gesture.Dragged, &DragHandler::OnDrag, event);
}

void EventSystem::Release(Gesture& gesture, bool mayClick) {
  PointerEvent& event = gesture.Event;
  const auto pressed = std::exchange(gesture.Pressed, nullptr);
  const auto dragged = std::exchange(gesture.Dragged, nullptr);
  // Decided before OnPointerUp, which may change the hierarchy. When nothing was pressed, both
  // sides can be null, and the click then goes to no one.
  const bool clicks = mayClick && pressed.Get() == NearestWith<PressHandler>(event.Hit.Get());
  gesture.Down = false;
  Send(pressed, &PressHandler::OnPointerUp, event);
  if (clicks) Send(pressed, &PressHandler::OnPointerClick, event);
  if (event.Dragging) Send(dragged, &DragHandler::OnEndDrag, event);
  // Cleared last, so the handlers above can still see that the press had become a drag.
  event.Dragging = false;
}

}  // namespace pulselane
