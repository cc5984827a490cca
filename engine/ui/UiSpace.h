#pragma once

#include <string>

#include "engine/scene/RectTransform.h"
#include "engine/ui/Geometry.h"

namespace pulselane {

/// The screen that UI is laid out for, in UI units.
inline constexpr Vector2 kUiScreenSize{1080, 1920};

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

/// A new UI object that fills its parent.
Handle<RectTransform> CreateUiObject(std::string name, const Handle<Transform>& parent);

}  // namespace pulselane
