/*
 * Places a UI rectangle from its anchors, pivot, anchored position and size delta. The property
 * setters store their input and run `FitToParent`, which derives the local position and `rect_`
 * from the parent's `rect_`. A changed rectangle is passed down to the children first, then
 * announced to the components here and on the parent. `SetLocalPosition` works the other way and
 * derives the anchored position.
 */
#include "engine/scene/RectTransform.h"

namespace pulselane {

void RectTransform::Describe(TypeBuilder<RectTransform>& type) {
  type.Base<Transform>()
      .Property("AnchorMin", &RectTransform::AnchorMin, &RectTransform::SetAnchorMin)
      .Property("AnchorMax", &RectTransform::AnchorMax, &RectTransform::SetAnchorMax)
      .Property("Pivot", &RectTransform::Pivot, &RectTransform::SetPivot)
      .Property("AnchoredPosition", &RectTransform::AnchoredPosition, &RectTransform::SetAnchoredPosition)
      .Property("SizeDelta", &RectTransform::SizeDelta, &RectTransform::SetSizeDelta)
      .Property("OffsetMin", &RectTransform::OffsetMin, &RectTransform::SetOffsetMin, NotCloned())
      .Property("OffsetMax", &RectTransform::OffsetMax, &RectTransform::SetOffsetMax, NotCloned());
}

void RectTransform::SetSize(const Vector2& size) {
  // In a parent 400 wide with anchors at 0 and 0.5, the anchors span 200, so a width of 300 is
  // stored as a delta of 100.
  SetSizeDelta(size - ParentRect().Size() * (anchorMax_ - anchorMin_));
}

std::array<Vector3, 4> RectTransform::WorldCorners() const {
  const Vector2 min = rect_.Min(), max = rect_.Max();
  return {TransformPoint({min, 0}), TransformPoint({min.x, max.y, 0}), TransformPoint({max, 0}),
          TransformPoint({max.x, min.y, 0})};
}

void RectTransform::SetLocalPosition(const Vector3& position) {
  anchoredPosition_ = Vector2(position) - AnchorPoint(ParentRect());
  Transform::SetLocalPosition(position);
}

void RectTransform::Change(Vector2& member, const Vector2& value) {
  if (member == value) return;
  member = value;
  FitToParent();
}

void RectTransform::SetOffsets(Vector2 min, Vector2 max) {
  sizeDelta_ = max - min;
  anchoredPosition_ = min + sizeDelta_ * pivot_;
  FitToParent();
}

Rect RectTransform::ParentRect() const {
  const RectTransform* parent = parent_ ? parent_->AsRect() : nullptr;
  return parent ? parent->rect_ : Rect();
}

Vector2 RectTransform::AnchorPoint(const Rect& parent) const {
  return parent.Min() + parent.Size() * glm::mix(anchorMin_, anchorMax_, pivot_);
}

void RectTransform::FitToParent() {
  const Rect parent = ParentRect();
  // Calls the base version, because the override would derive `anchoredPosition_` again from the
  // result.
  Transform::SetLocalPosition({AnchorPoint(parent) + anchoredPosition_, LocalPosition().z});

  const Vector2 size = parent.Size() * (anchorMax_ - anchorMin_) + sizeDelta_;
  const Rect rect{-size.x * pivot_.x, -size.y * pivot_.y, size.x, size.y};
  // Children are fitted from `rect_` alone, so an equal one ends the pass. A new one must be
  // stored before they are fitted.
  if (rect == rect_) return;
  rect_ = rect;
  for (std::size_t index = 0; index < children_.size(); ++index) children_[index]->FitToParent();
  if (owner_) owner_->Notify(&Component::OnRectSizeChanged);
  if (parent_ && parent_->owner_) parent_->owner_->Notify(&Component::OnChildResized);
}

}  // namespace pulselane
