#pragma once

#include "engine/scene/RectTransform.h"

/// Chainable changes of one side or coordinate of a rectangle, and its measures.
namespace pulselane::RectTransformExtension {

Handle<RectTransform> AnchorPosX(const Handle<RectTransform>& rect, float x);
Handle<RectTransform> AnchorPosY(const Handle<RectTransform>& rect, float y);
Handle<RectTransform> SetSizeWidth(const Handle<RectTransform>& rect, float width);
Handle<RectTransform> SetSizeHeight(const Handle<RectTransform>& rect, float height);

/// These set how far one edge lies inside its anchor.
Handle<RectTransform> SetLeft(const Handle<RectTransform>& rect, float left);
Handle<RectTransform> SetBottom(const Handle<RectTransform>& rect, float bottom);
Handle<RectTransform> SetRight(const Handle<RectTransform>& rect, float right);
Handle<RectTransform> SetTop(const Handle<RectTransform>& rect, float top);

/// The centre of the box around the rectangle and the active ones below it, in the space of `rootTrans`.
Vector2 GetPosInRootTrans(const Handle<RectTransform>& rect, const Handle<Transform>& rootTrans);
/// The size of that box in the rectangle's own space.
Vector2 GetWorldSize(const Handle<RectTransform>& rect);

void Example();

}  // namespace pulselane::RectTransformExtension
