/*
 * Changes one coordinate of a rectangle by reading the current pair, replacing one half and
 * writing it back. The two measures share one bounding-box helper and differ in the space they
 * pass to it.
 */
#include "framework/services/scene/RectTransformExtension.h"

#include <limits>

namespace pulselane::RectTransformExtension {
namespace {

Rect BoundsIn(const Transform& space, const RectTransform& rect) {
  // The box starts inside out, so the first corner replaces both limits. `-min` is the lowest
  // float, whereas `numeric_limits<float>::min()` would be the smallest positive one.
  Vector2 min(std::numeric_limits<float>::max());
  Vector2 max = -min;
  for (const auto& part : rect.Owner().GetComponentsInChildren<RectTransform>()) {
    for (const Vector3& corner : part->WorldCorners()) {
      // Any corner can be the outermost one when a part is rotated against `space`, so all are
      // compared after conversion. The depth is dropped.
      const Vector2 point = space.InverseTransformPoint(corner);
      min = glm::min(min, point);
      max = glm::max(max, point);
    }
  }
  return Rect::FromCorners(min, max);
}

}  // namespace

Handle<RectTransform> AnchorPosX(const Handle<RectTransform>& rect, float x) {
  rect->SetAnchoredPosition({x, rect->AnchoredPosition().y});
  return rect;
}

Handle<RectTransform> AnchorPosY(const Handle<RectTransform>& rect, float y) {
  rect->SetAnchoredPosition({rect->AnchoredPosition().x, y});
  return rect;
}

Handle<RectTransform> SetSizeWidth(const Handle<RectTransform>& rect, float width) {
  rect->SetSizeDelta({width, rect->SizeDelta().y});
  return rect;
}

Handle<RectTransform> SetSizeHeight(const Handle<RectTransform>& rect, float height) {
  rect->SetSizeDelta({rect->SizeDelta().x, height});
  return rect;
}

Handle<RectTransform> SetLeft(const Handle<RectTransform>& rect, float left) {
  rect->SetOffsetMin({left, rect->OffsetMin().y});
  return rect;
}

Handle<RectTransform> SetBottom(const Handle<RectTransform>& rect, float bottom) {
  rect->SetOffsetMin({rect->OffsetMin().x, bottom});
  return rect;
}

Handle<RectTransform> SetRight(const Handle<RectTransform>& rect, float right) {
  // The stored offset grows to the right while `right` counts inwards, so 10 is stored as -10.
  rect->SetOffsetMax({-right, rect->OffsetMax().y});
  return rect;
}

Handle<RectTransform> SetTop(const Handle<RectTransform>& rect, float top) {
  // The stored offset grows upwards, so a `top` of 5 is stored as -5.
  rect->SetOffsetMax({rect->OffsetMax().x, -top});
  return rect;
}

Vector2 GetPosInRootTrans(const Handle<RectTransform>& rect, const Handle<Transform>& rootTrans) {
  return BoundsIn(*rootTrans, *rect).Center();
}

// As the rectangle is its own space, its own scale cancels out: one 200 wide and scaled by 2, with
// nothing below it, measures 200.
Vector2 GetWorldSize(const Handle<RectTransform>& rect) { return BoundsIn(*rect, *rect).Size(); }

}  // namespace pulselane::RectTransformExtension
