#pragma once

#include <string>
#include <string_view>

#include "engine/scene/RectTransform.h"
#include "tests/support/HeadlessApp.h"

namespace pulselane {

/// A new root object with a canvas.
Handle<Transform> CreateCanvas(std::string name = "UIRoot");

/// Instantiates the text of a template on a canvas of its own, and steps a frame so that it is laid out.
Handle<SceneObject> ShowUi(HeadlessApp& app, std::string_view json);

/// A UI object to point at, given as itself or as any of its components.
struct UiTarget {
  template <class T>
  UiTarget(const Handle<T>& target) : Box(target->template GetComponent<RectTransform>()) {}

  /// In screen pixels.
  Vector2 Center() const;

  Handle<RectTransform> Box;
};

// These work the primary pointer through the real input path, a frame for each change. Those that take a target throw
// InvalidOperationError when the hit test does not reach it at its centre: it is hidden, clipped or covered.

void PointAt(HeadlessApp& app, Vector2 position, bool down);
void TapAt(HeadlessApp& app, Vector2 position);
void Press(HeadlessApp& app, const UiTarget& target);
/// Lets go where the pointer is.
void Release(HeadlessApp& app);
void Tap(HeadlessApp& app, const UiTarget& target);
/// Moves the held pointer by `offset` pixels in even steps.
void MovePointer(HeadlessApp& app, Vector2 offset, int frames = 10);
/// Presses, moves and lets go.
void Drag(HeadlessApp& app, const UiTarget& target, Vector2 offset, int frames = 10);

}  // namespace pulselane
