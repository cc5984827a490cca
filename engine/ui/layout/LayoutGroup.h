#pragma once

#include <vector>

#include "engine/ui/CanvasElement.h"
#include "engine/ui/layout/Layout.h"

namespace pulselane {

/// How one child takes part in the layout group of its parent.
class LayoutItem : public Component {
 public:
  static void Describe(TypeBuilder<LayoutItem>& type);

  /// Above zero, the child's length in a row or column is this share of the room that the other children leave.
  float Flex = 0;
  /// The group neither moves it nor leaves room for it.
  bool Ignored = false;

 protected:
  void OnEnable() override { TellParent(); }
  void OnDisable() override { TellParent(); }

 private:
  void TellParent() const;
};

/// Places the active children of its object. A child that is out of view is skipped with all below it, which keeps
/// long lists cheap. Call Invalidate after changing a member.
class LayoutGroup : public LayoutController, public Measurable, public CanvasElement {
 public:
  static void Describe(TypeBuilder<LayoutGroup>& type);

  RectOffset Padding;
  Alignment Align = Alignment::TopLeft;

 protected:
  /// A child that takes part.
  struct Member {
    RectTransform* Box;
    float Flex;
  };

  void OnChildrenChanged() override { Layout::ContentChanged(*this); }
  void OnChildResized() override { Layout::ContentChanged(*this); }

  /// Valid until the next call.
  const std::vector<Member>& CollectMembers() const;
  Vector2 PaddingSize() const;
  Vector2 InnerSize() const;
  /// `offset` leads right and down from the padding's inner top left corner to the child's top left corner.
  void Place(RectTransform& child, Vector2 offset, Vector2 size) const;

 private:
  void Affect(CanvasState& state) const override { state.CullsChildren = true; }

  mutable std::vector<Member> members_;
};

/// Lines children up along an axis, at their own sizes.
class LinearLayout : public LayoutGroup {
 public:
  static void Describe(TypeBuilder<LinearLayout>& type);

  float PreferredSize(Axis axis) const override;

  float Spacing = 0;
  /// Makes the children of a column as wide, and those of a row as high, as the group.
  bool Stretch = false;

 protected:
  explicit LinearLayout(Axis axis) : axis_(axis) {}

 private:
  void Apply() override;
  float FixedLength(const std::vector<Member>& members) const;

  Axis axis_;
};

/// A column, from the top down.
class VerticalLayout : public LinearLayout {
 public:
  VerticalLayout() : LinearLayout(Axis::Vertical) {}
};

/// A row, from the left.
class HorizontalLayout : public LinearLayout {
 public:
  HorizontalLayout() : LinearLayout(Axis::Horizontal) {}
};

/// What decides where the lines of a grid end.
enum class GridConstraint { Flexible, FixedColumnCount, FixedRowCount };

/// Gives all children one size and sets them row by row, or column by column when the number of rows is fixed.
class GridLayout : public LayoutGroup {
 public:
  static void Describe(TypeBuilder<GridLayout>& type);

  float PreferredSize(Axis axis) const override;

  Vector2 CellSize{100};
  Vector2 Spacing;
  GridConstraint Constraint = GridConstraint::Flexible;
  int ConstraintCount = 2;

 private:
  void Apply() override;
  int CellsPerLine() const;
  Vector2 BlockSize(int cellCount) const;
};

}  // namespace pulselane
