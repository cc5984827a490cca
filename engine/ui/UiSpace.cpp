/*
 * Converts between screen pixels, UI units and shares of a rectangle, and sizes and anchors
 * rectangles for the controls. The setters work on one axis and write the other back as they read
 * it.
 */
#include "engine/ui/UiSpace.h"

#include <algorithm>

#include "base/Error.h"
#include "engine/host/Application.h"

namespace pulselane {

float UiScale() {
  const Vector2 ratio = Application::Get().ScreenSize() / kUiScreenSize;
  // The smaller ratio keeps the whole layout on the screen: 1080 by 2400 pixels give 1 and 1.25,
  // so the scale is 1.
  return std::min(ratio.x, ratio.y);
}

RectTransform& RectOf(const Component& component) {
  RectTransform* const rect = component.GetTransform()->AsRect();
  if (!rect) throw InvalidOperationError(component.ToString() + " needs a RectTransform.");
  return *rect;
}

void SetLength(RectTransform& rect, Axis axis, float length) {
  const auto parent = rect.Parent().As<RectTransform>();
  // A rectangle's size is its anchored share of the parent plus its size delta. Anchored across a
  // parent 1000 wide, a length of 300 needs a delta of -700.
  const Vector2 anchored = parent ? parent->GetRect().Size() * (rect.AnchorMax() - rect.AnchorMin()) : Vector2();
  Vector2 sizeDelta = rect.SizeDelta();
  Along(sizeDelta, axis) = length - Along(anchored, axis);
  rect.SetSizeDelta(sizeDelta);
}

void SetAnchorSpan(RectTransform& rect, Axis axis, float from, float to) {
  Vector2 min = rect.AnchorMin(), max = rect.AnchorMax();
  Along(min, axis) = from;
  Along(max, axis) = to;
  rect.SetAnchorMin(min);
  rect.SetAnchorMax(max);
}

float ShareAlong(const RectTransform& rect, Axis axis, Vector2 screenPoint) {
  const float length = Along(rect.GetRect().Size(), axis);
  // Not clamped: a point outside gives a share below 0 or above 1.
  return length > 0 ? Along(FromScreen(rect, screenPoint) - rect.GetRect().Min(), axis) / length : 0;
}

Handle<RectTransform> CreateUiObject(std::string name, const Handle<Transform>& parent) {
  const auto rect =
      SceneObject::Create(std::move(name), parent, TypeOf<RectTransform>())->GetComponent<RectTransform>();
  rect->SetAnchorMin({0, 0});
  rect->SetAnchorMax({1, 1});
  rect->SetSizeDelta({0, 0});
  return rect;
}

}  // namespace pulselane
