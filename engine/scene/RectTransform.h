#pragma once

#include <array>

#include "engine/scene/SceneObject.h"

namespace pulselane {

/// The transform of a UI object: a rectangle placed in its parent's. The anchors mark out a part of the parent, as
/// fractions of it; the rectangle is that part grown by `SizeDelta`, with its pivot `AnchoredPosition` away from the
/// same fraction of that part. The pivot is its local origin.
class RectTransform : public Transform {
 public:
  static void Describe(TypeBuilder<RectTransform>& type);

  const Vector2& AnchorMin() const { return anchorMin_; }
  void SetAnchorMin(const Vector2& anchor) { Change(anchorMin_, anchor); }
  const Vector2& AnchorMax() const { return anchorMax_; }
  void SetAnchorMax(const Vector2& anchor) { Change(anchorMax_, anchor); }
  const Vector2& Pivot() const { return pivot_; }
  void SetPivot(const Vector2& pivot) { Change(pivot_, pivot); }
  const Vector2& AnchoredPosition() const { return anchoredPosition_; }
  void SetAnchoredPosition(const Vector2& position) { Change(anchoredPosition_, position); }
  const Vector2& SizeDelta() const { return sizeDelta_; }
  void SetSizeDelta(const Vector2& size) { Change(sizeDelta_, size); }

  /// From the lower left anchor to the lower left corner. Setting it leaves the opposite corner where it is.
  Vector2 OffsetMin() const { return anchoredPosition_ - sizeDelta_ * pivot_; }
  void SetOffsetMin(const Vector2& offset) { SetOffsets(offset, OffsetMax()); }
  /// Likewise for the upper right.
  Vector2 OffsetMax() const { return OffsetMin() + sizeDelta_; }
  void SetOffsetMax(const Vector2& offset) { SetOffsets(OffsetMin(), offset); }

  /// The rectangle in its own space.
  const Rect& GetRect() const { return rect_; }

  /// Gives it this size whatever the anchors are.
  void SetSize(const Vector2& size);

  /// Lower left, upper left, upper right, lower right.
  std::array<Vector3, 4> WorldCorners() const;

  void SetLocalPosition(const Vector3& position) override;
  RectTransform* AsRect() override { return this; }

 private:
  void Change(Vector2& member, const Vector2& value);
  void SetOffsets(Vector2 min, Vector2 max);
  Rect ParentRect() const;
  Vector2 AnchorPoint(const Rect& parent) const;
  void FitToParent() override;

  Vector2 anchorMin_{0.5f};
  Vector2 anchorMax_{0.5f};
  Vector2 pivot_{0.5f};
  Vector2 anchoredPosition_;
  Vector2 sizeDelta_{100};
  Rect rect_{-50, -50, 100, 100};
};

}  // namespace pulselane
