#pragma once

#include "engine/ui/controls/ScrollArea.h"
#include "framework/Runtime/UI/scroll/LoopScrollPrefabSource.h"

namespace pulselane {

class GridLayout;

/// Scrolls a list of any length with only the cells that are in view, plus a margin. Cells that leave on one side are
/// reused for the items that enter on the other.
///
/// The content needs a layout group and a size fitter, and its pivot on the side where the list starts (or ends, with
/// ReverseDirection). All its children are cells. The normalized position runs from 0 at the first item to 1 at the
/// last, and is 0.5 while that is unknown.
///
/// Kept on purpose: it is a scroll area, whose own members (StopMovement, SetContentAnchoredPosition, the drag and
/// wheel handlers, the late step) it inherits, overriding only what it changes.
class LoopScrollList : public ScrollArea {
 public:
  static void Describe(TypeBuilder<LoopScrollList>& type);

  /// The way the items run. `MovementType` and `ScrollbarVisibility` come with the scroll area.
  enum class LoopScrollListDirection { Vertical, Horizontal };

  /// The number of items; negative for an endless list. Refill or refresh after changing it.
  int TotalCount() const { return totalCount_; }
  void SetTotalCount(int count) { totalCount_ = count; }

  /// Rebuilds the cells from item `offset` on. Kept on purpose: the arguments of both refills have defaults.
  void RefillCells(int offset = 0, bool fillViewRect = false);
  /// Rebuilds the cells so that they end `offset` items before the end, with the last at the view's end or, with
  /// `alignStart`, the first at the view's start.
  void RefillCellsFromEnd(int offset = 0, bool alignStart = false);
  /// Announces every cell again without moving anything, and takes back those beyond the count.
  void RefreshCells();
  /// Takes back every cell and sets the count to zero.
  void ClearCells();

  /// Brings an item to the start of the view, or to its end with ReverseDirection, at `speed` UI units a second or,
  /// without a speed, at once. Kept on purpose: the speed defaults to 0.
  void SrollToCell(int index, float speed = 0);

  /// A cell has been given an item: fill it. A listener's failure is logged.
  Event<Handle<Transform>, int> OnItemShow;

  LoopScrollPrefabSource PrefabSource;
  /// Takes the cells from `source` in place of `PrefabSource` from now on, and null goes back to that. The cells in
  /// view go back to the source that they came from, and the next refill shows the items again. Kept on purpose: a
  /// member cannot hold a source of a derived kind, so such a source is given here.
  void SetPrefabSource(std::shared_ptr<LoopScrollPrefabSource> source);
  /// How far outside the view a cell must be to be taken back. It grows to one and a half times the largest line.
  float Threshold = 0;
  /// The list is filled from its far end.
  bool ReverseDirection = false;
  /// A factor on how far the content follows a drag beyond its ends.
  float RubberScale = 1;

 protected:
  explicit LoopScrollList(LoopScrollListDirection direction)
      : axis_(direction == LoopScrollListDirection::Vertical ? Axis::Vertical : Axis::Horizontal) {}

  void OnCreate() override;
  void LateUpdate() override;
  void OnContentMoved() override;

  int StartLine() const { return LinesFor(itemStart_); }
  int CurrentLines() const { return LinesFor(itemEnd_ - itemStart_); }
  int TotalLines() const { return LinesFor(totalCount_); }

  // The measures along the scroll axis. A positive distance moves the content towards the start, which brings later
  // items into view. Kept on purpose: both forms share them, as they differ only in their direction; a list of
  // another shape may measure otherwise.
  virtual float GetDimension(Vector2 vector) const { return axis_ == Axis::Vertical ? vector.y : -vector.x; }
  virtual Vector2 GetVector(float distance) const;
  /// The cell's length along the axis, spacing included. Kept on purpose: a cell without a grid is measured by its
  /// rectangle once laid out, as a layout group here keeps each child's own size.
  virtual float GetSize(const Transform& cell) const;

  /// The recycling pass: takes back the cells that have left the view, by the threshold, and shows the items that
  /// enter it. Both bounds are in the viewport's space. Returns whether any cell changed.
  virtual bool UpdateItems(const Rect& viewBounds, const Rect& contentBounds);

 private:
  enum class Side { Start, End };

  /// A stretch of the scroll axis, in a coordinate that grows from the list's start towards its end.
  struct Span {
    float Start = 0;
    float End = 0;
    float Length() const { return End - Start; }
  };

  /// What the list needs to know of its content's layout.
  struct Measures {
    int CellsPerLine = 1;
    float Spacing = 0;
    float StartPadding = 0;
    float EndPadding = 0;
    Handle<GridLayout> Grid;
  };

  /// How much of the view a refill has covered.
  struct Filling {
    float Missing = 0;
    float LineSize = 0;
  };

  std::optional<Rect> Extent(Axis axis) const override;
  Vector2 Correction(Vector2 delta) const override;
  float StretchFactor() const override { return RubberScale; }

  Span SpanOf(const Rect& bounds) const;
  Span CellSpan(int item) const;
  const Measures& Measured() const;
  void CheckGrid() const;
  bool IsFinite() const { return totalCount_ >= 0; }
  int LinesFor(int items) const;
  float LinePitch(float contentLength) const;

  // Cells that are taken back stay in the content, at its two ends, until the pass that may reuse them is over.
  int ShownCells() const { return Content->ChildCount() - spareAtStart_ - spareAtEnd_; }
  void TakeBackAll(Side side);
  Handle<Transform> TakeCell();
  float ShowItem(int item, Side side);
  void Announce(const Handle<Transform>& cell, int item) const;
  void ClearTempPool();

  // These add or remove one line, and return its size; zero when they did nothing.
  float NewLine(Side side);
  float DeleteLine(Side side);
  void KeepCellsInPlace(Side side, float growth);

  bool CanRefill() const;
  Filling BeginRefill(int item, Side spareSide);
  void Fill(Filling& filling, Side side);
  void FinishRefill(float distance);

  void Recycle();
  bool JumpOverLines(const Span& view, Span& content);

  void JumpToCell(int index);
  Routine ScrollRoutine(int index, float speed);
  bool StepTowards(int index, float step);

  LoopScrollPrefabSource& Source() { return customSource_ ? *customSource_ : PrefabSource; }
  const LoopScrollPrefabSource& Source() const { return customSource_ ? *customSource_ : PrefabSource; }

  std::shared_ptr<LoopScrollPrefabSource> customSource_;
  Axis axis_;
  mutable std::optional<Measures> measures_;  // read when first needed, and kept
  int totalCount_ = 0;
  int itemStart_ = 0;  // the items shown are those in [itemStart_, itemEnd_)
  int itemEnd_ = 0;
  int spareAtStart_ = 0;
  int spareAtEnd_ = 0;
  std::optional<Vector2> filledViewSize_;
};

/// A loop scroll list whose items run downwards. A grid in it needs a fixed column count.
class LoopVerticalScrollList : public LoopScrollList {
 public:
  LoopVerticalScrollList() : LoopScrollList(LoopScrollListDirection::Vertical) {}
};

/// A loop scroll list whose items run to the right. A grid in it needs a fixed row count.
class LoopHorizontalScrollList : public LoopScrollList {
 public:
  LoopHorizontalScrollList() : LoopScrollList(LoopScrollListDirection::Horizontal) {}
};

}  // namespace pulselane
