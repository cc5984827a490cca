#pragma once

#include "base/math/Math.h"
#include "base/object/Handle.h"

namespace pulselane {

class SceneObject;

/// What a pointer is doing, as its handlers are told. Positions are screen pixels.
struct PointerEvent {
  int PointerId = 0;
  Vector2 Position;
  Vector2 Delta;  ///< Since the previous frame.
  Vector2 PressPosition;
  Vector2 Wheel;            ///< Notches turned in this frame.
  Handle<SceneObject> Hit;  ///< The object of the front-most graphic that catches the pointer.
  bool Dragging = false;
};

// A component takes part in pointer events by implementing some of these interfaces. An event goes to the nearest
// object, from the one that was hit upwards, with an enabled component of the matching interface, and there to every
// such component. A handler may destroy any object, its own included.

/// Follows a press from its start to its end.
class PressHandler {
 public:
  virtual void OnPointerDown(const PointerEvent&) {}
  /// Ends every press, wherever the pointer is by then.
  virtual void OnPointerUp(const PointerEvent&) {}
  /// Follows OnPointerUp when the press ended over the object and no other object took it over as a drag.
  virtual void OnPointerClick(const PointerEvent&) {}

 protected:
  ~PressHandler() = default;
};

/// Learns when the pointer comes over an object or its descendants. Unlike the others, every ancestor is told.
class HoverHandler {
 public:
  virtual void OnPointerEnter(const PointerEvent&) {}
  virtual void OnPointerExit(const PointerEvent&) {}

 protected:
  ~HoverHandler() = default;
};

/// Follows a press that moves. When the press belongs to another object, as that of a button in a list does, it ends
/// without a click as the drag begins.
class DragHandler {
 public:
  /// The pointer went down, and a drag may follow.
  virtual void OnPotentialDrag(const PointerEvent&) {}
  virtual void OnBeginDrag(const PointerEvent&) {}
  virtual void OnDrag(const PointerEvent&) {}
  virtual void OnEndDrag(const PointerEvent&) {}
  /// Whether the drag begins with the first movement, and not only once the pointer has travelled some way.
  virtual bool DragsAtOnce() const { return false; }

 protected:
  ~DragHandler() = default;
};

/// Receives the mouse wheel.
class WheelHandler {
 public:
  virtual void OnScroll(const PointerEvent& event) = 0;

 protected:
  ~WheelHandler() = default;
};

/// Lets a press make its object the selected one, which has the keyboard until the next press elsewhere.
class SelectionHandler {
 public:
  virtual void OnSelect() {}
  virtual void OnDeselect() {}
  /// Runs every frame while the object is selected.
  virtual void OnUpdateSelected() {}

 protected:
  ~SelectionHandler() = default;
};

}  // namespace pulselane
