#pragma once

#include <string>

#include "engine/scene/RectTransform.h"
#include "engine/ui/Geometry.h"

namespace pulselane {

/// The screen that UI is laid out for, in UI units.
inline const Vector2 kUiScreenSize{1080, 1920};

/// The real screen's pixels to a UI unit.
float UiScale();

/// The rectangle of a component's object. Throws InvalidOperationError when it has a plain transform.
RectTransform& RectOf(const Component& component);

inline PlaneMap ToScreen(const Transform& transform) { return PlaneMap(transform.LocalToWorld()); }
inline Rect ScreenRect(const RectTransform& rect) { return ToScreen(rect)(rect.GetRect()); }
/// A point of the screen in a transform's own space.
inline Vector2 FromScreen(const Transform& transform, Vector2 point) {
  return transform.InverseTransformPoint({point, 0});
}

/// Gives a rectangle a width or a height whatever its anchors are, and leaves the other as it is.
void SetLength(RectTransform& rect, Axis axis, float length);

/// Anchors a rectangle to a span of its parent along one axis, given as shares of the parent.
void SetAnchorSpan(RectTransform& rect, Axis axis, float from, float to);

/// Where a point of the screen lies along a rectangle, as a share from its left or bottom.
float ShareAlong(const RectTransform& rect, Axis axis, Vector2 screenPoint);

/// A new UI object that fills its parent.
Handle<RectTransform> CreateUiObject(std::string name, const Handle<Transform>& parent);

}  // namespace pulselane
