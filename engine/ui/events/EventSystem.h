#pragma once

#include <vector>

#include "base/Event.h"
#include "base/Global.h"
#include "engine/ui/events/PointerHandlers.h"

namespace pulselane {

struct Pointer;

/// Turns the frame's input into the calls of PointerHandlers.h. It runs by itself once there is a canvas, and ignores
/// the pointer while the application is paused.
class EventSystem {
 public:
  static EventSystem& Get() { return Global<EventSystem>::Get(); }

  /// The object of the front-most graphic that catches a pointer at this point of the screen, if any.
  Handle<SceneObject> HitTest(Vector2 position) const;
  /// Whether a press at this point would land on `object` or one of its descendants.
  bool Reaches(Vector2 position, const SceneObject& object) const;
  /// Whether a graphic catches the primary pointer where it now is.
  bool IsPointerOverUi() const;

  Handle<SceneObject> Selected() const { return selected_; }
  void SetSelected(Handle<SceneObject> object);

 private:
  friend class Global<EventSystem>;

  /// What one pointer has begun and not yet ended.
  struct Gesture {
    PointerEvent Event;
    bool Down = false;
    Handle<SceneObject> Pressed;
    Handle<SceneObject> Dragged;
    std::vector<Handle<SceneObject>> Hovered;
  };

  EventSystem();

  void Process();
  Gesture& GestureOf(const Pointer& pointer);
  void Follow(const Pointer& pointer);
  void Press(Gesture& gesture);
  static void Hover(Gesture& gesture, SceneObject* hit);
  static void Drag(Gesture& gesture);
  static void Release(Gesture& gesture, bool mayClick);

  std::vector<Gesture> gestures_;
  Handle<SceneObject> selected_;
  Subscription frame_;
};

}  // namespace pulselane
