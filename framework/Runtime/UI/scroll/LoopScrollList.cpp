#include "framework/Runtime/UI/scroll/LoopScrollList.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "base/Debug.h"
#include "base/reflection/TypeBuilder.h"
#include "engine/host/Application.h"
#include "engine/host/Clock.h"
#include "engine/ui/layout/LayoutGroup.h"

namespace pulselane {
namespace {

constexpr float kThresholdInLines = 1.5f;
constexpr float kTolerance = 0.01f;

int Floor(float value) { return static_cast<int>(std::floor(value)); }

}  // namespace

void LoopScrollList::Describe(TypeBuilder<LoopScrollList>& type) {
  type.Base<ScrollArea>()
      .Property(
          "PrefabSource", [](const LoopScrollList& list) { return list.PrefabSource.GetSettings(); },
          [](LoopScrollList& list, const LoopScrollPrefabSource::Settings& settings) {
            list.PrefabSource.SetSettings(settings);
          })
      .Field("TotalCount", &LoopScrollList::totalCount_)
      .Field("Threshold", &LoopScrollList::Threshold)
      .Field("ReverseDirection", &LoopScrollList::ReverseDirection)
      .Field("RubberScale", &LoopScrollList::RubberScale);
}

void LoopScrollList::OnCreate() {
  ScrollArea::OnCreate();
  // Kept on purpose: without a prefab there is nothing to pool, and the list then shows no cells.
  if (Application::Get().IsPlaying() && PrefabSource.Prefab) {
    PrefabSource.Init(GetTransform());
    // Kept on purpose: left in the content, the template would count as a cell, so it waits beside it.
    const auto prefab = PrefabSource.Prefab->GetTransform();
    if (prefab->Parent().Get() == Content.Get()) prefab->SetParent(GetTransform(), false);
  }
  CheckGrid();
}

void LoopScrollList::SetPrefabSource(std::shared_ptr<LoopScrollPrefabSource> source) {
  if (source && !source->IsReady()) source->Init(GetTransform());
  // The cells go back to where they came from.
  if (Source().IsReady()) {
    for (int child = Content->ChildCount(); child-- > 0;) Source().ReturnObject(Content->GetChild(child));
  }
  itemEnd_ = itemStart_;
  customSource_ = std::move(source);
}

// Kept on purpose: a view is often filled before it is put on the canvas, and only then gets its size, so the late
// step recycles once the view's size has changed since the last refill.
void LoopScrollList::LateUpdate() {
  if (filledViewSize_ && filledViewSize_ != ViewBounds().Size()) {
    filledViewSize_ = ViewBounds().Size();
    Recycle();
  }
  ScrollArea::LateUpdate();
}

void LoopScrollList::OnContentMoved() { Recycle(); }

// Measures

void LoopScrollList::CheckGrid() const {
  const auto grid = Content->GetComponent<GridLayout>();
  const auto supported = axis_ == Axis::Vertical ? GridConstraint::FixedColumnCount : GridConstraint::FixedRowCount;
  if (grid && grid->Constraint != supported) {
    Debug::LogError("[LoopScrollList] The constraint of the grid layout in '" + Name() + "' is not supported.");
  }
}

// Read when first needed rather than at creation, so that a layout given to the content after that is still seen.
const LoopScrollList::Measures& LoopScrollList::Measured() const {
  if (measures_) return *measures_;
  Measures& measures = measures_.emplace();
  const bool vertical = axis_ == Axis::Vertical;
  if (const auto group = Content->GetComponent<LayoutGroup>()) {
    measures.StartPadding = static_cast<float>(vertical ? group->Padding.top : group->Padding.left);
    measures.EndPadding = static_cast<float>(vertical ? group->Padding.bottom : group->Padding.right);
  }
  if (const auto linear = Content->GetComponent<LinearLayout>()) measures.Spacing = linear->Spacing;

  const auto grid = measures.Grid = Content->GetComponent<GridLayout>();
  if (!grid) return measures;
  measures.Spacing = std::abs(GetDimension(grid->Spacing));
  // Kept on purpose: a grid of no cells a line is taken as one of a cell a line, as no line could be counted.
  measures.CellsPerLine = std::max(grid->ConstraintCount, 1);
  if (grid->Constraint == GridConstraint::Flexible) Debug::LogWarning("[LoopScrollList] Flexible not supported yet");
  return measures;
}

Vector2 LoopScrollList::GetVector(float distance) const {
  return axis_ == Axis::Vertical ? Vector2(0, distance) : Vector2(-distance, 0);
}

LoopScrollList::Span LoopScrollList::SpanOf(const Rect& bounds) const {
  return axis_ == Axis::Vertical ? Span{-bounds.Max().y, -bounds.y} : Span{bounds.x, bounds.Max().x};
}

LoopScrollList::Span LoopScrollList::CellSpan(int item) const {
  return SpanOf(BoundsInView(RectOf(*Content->GetChild(item - itemStart_))));
}

float LoopScrollList::GetSize(const Transform& cell) const {
  if (Measured().Grid) return Along(Measured().Grid->CellSize, axis_) + Measured().Spacing;
  Layout::Update();  // the cell may size itself to the item that it was just given
  return Along(RectOf(cell).GetRect().Size(), axis_) + Measured().Spacing;
}

int LoopScrollList::LinesFor(int items) const {
  return static_cast<int>(std::ceil(static_cast<double>(items) / Measured().CellsPerLine));
}

// The lines that do not exist are taken to be like the average of those that do.
float LoopScrollList::LinePitch(float contentLength) const {
  return (contentLength + Measured().Spacing) / static_cast<float>(CurrentLines());
}

std::optional<Rect> LoopScrollList::Extent(Axis axis) const {
  if (totalCount_ <= 0 || itemEnd_ <= itemStart_) return std::nullopt;
  // Kept on purpose: lines that fall short of the view are not widened to it here, as the error would grow with every
  // line that is not shown; only a list whose lines are all shown is measured by its widened bounds.
  const Rect extent = CurrentLines() < TotalLines() ? BoundsInView(*Content) : CoveringBounds();
  const float pitch = LinePitch(Along(extent.Size(), axis));
  const float total = pitch * static_cast<float>(TotalLines()) - Measured().Spacing;
  const float before = pitch * static_cast<float>(StartLine());
  if (axis == Axis::Horizontal) return Rect{extent.x - before, extent.y, total, extent.height};
  return Rect{extent.x, extent.Max().y + before - total, extent.width, total};
}

Vector2 LoopScrollList::Correction(Vector2 delta) const {
  const float distance = GetDimension(delta);
  const bool itemsFollow = !IsFinite() || (distance < 0 && itemStart_ > 0) || (distance > 0 && itemEnd_ < totalCount_);
  return Movement == MovementType::Clamped && itemsFollow ? Vector2() : ScrollArea::Correction(delta);
}

// Cells

void LoopScrollList::TakeBackAll(Side side) {
  spareAtStart_ = spareAtEnd_ = 0;
  (side == Side::Start ? spareAtStart_ : spareAtEnd_) = Content->ChildCount();
}

Handle<Transform> LoopScrollList::TakeCell() {
  if (spareAtStart_ > 0) {
    --spareAtStart_;
    return Content->GetChild(0);
  }
  if (spareAtEnd_ > 0) {
    --spareAtEnd_;
    return Content->GetChild(Content->ChildCount() - 1);
  }
  const auto cell = Source().GetObject()->GetTransform();
  cell->SetParent(Content, false);
  return cell;
}

float LoopScrollList::ShowItem(int item, Side side) {
  const auto cell = TakeCell();
  cell->SetSiblingIndex(side == Side::Start ? spareAtStart_ : Content->ChildCount() - spareAtEnd_ - 1);
  Announce(cell, item);
  return GetSize(*cell);
}

// Kept on purpose: a listener's failure is logged and the refill goes on, so that one bad item cannot leave the list
// half built.
void LoopScrollList::Announce(const Handle<Transform>& cell, int item) const {
  Debug::GuardEach(OnItemShow, cell, item);
}

void LoopScrollList::ClearTempPool() {
  for (; spareAtStart_ > 0; --spareAtStart_) Source().ReturnObject(Content->GetChild(0));
  for (; spareAtEnd_ > 0; --spareAtEnd_) Source().ReturnObject(Content->GetChild(Content->ChildCount() - 1));
  Layout::Update();
}

// Lines

float LoopScrollList::NewLine(Side side) {
  const int perLine = Measured().CellsPerLine;
  int count = side == Side::Start ? perLine : perLine - ShownCells() % perLine;
  if (IsFinite() && side == Side::Start && itemStart_ < perLine) return 0;
  if (IsFinite() && side == Side::End) count = std::min(count, totalCount_ - itemEnd_);

  float size = 0;
  for (; count > 0; --count) size = std::max(size, ShowItem(side == Side::Start ? --itemStart_ : itemEnd_++, side));
  Threshold = std::max(Threshold, kThresholdInLines * size);
  KeepCellsInPlace(side, size);
  return size;
}

float LoopScrollList::DeleteLine(Side side) {
  const int perLine = Measured().CellsPerLine;
  // While the far end of the list is being pulled in, the cells that will spring back into view are kept.
  const bool farEndIsShown = side == Side::Start ? itemEnd_ >= totalCount_ - perLine : itemStart_ < perLine;
  if (IsFinite() && farEndIsShown && (IsDragging() || Velocity() != Vector2())) return 0;
  // Kept on purpose: the last line may be incomplete, so the lines before it could not be found again from where it
  // ends; it is never taken back from the start.
  if (IsFinite() && side == Side::Start && itemStart_ + perLine >= totalCount_) return 0;

  float size = 0;
  for (int taken = 0; taken < perLine && ShownCells() > 0; ++taken) {
    const int child = side == Side::Start ? spareAtStart_++ : Content->ChildCount() - ++spareAtEnd_;
    size = std::max(size, GetSize(*Content->GetChild(child)));
    if (side == Side::Start) {
      ++itemStart_;
    } else if (--itemEnd_ % perLine == 0) {
      break;
    }
  }
  KeepCellsInPlace(side, -size);
  return size;
}

// The content grows away from its pivot, so growth on the pivot's side would push the other cells along.
void LoopScrollList::KeepCellsInPlace(Side side, float growth) {
  if (side == Side::Start && !ReverseDirection) ShiftContent(GetVector(growth));
  if (side == Side::End && ReverseDirection) ShiftContent(-GetVector(growth));
}

// Refilling

void LoopScrollList::RefillCells(int offset, bool fillViewRect) {
  if (!CanRefill()) return;
  const Side ahead = ReverseDirection ? Side::Start : Side::End;
  const int first = ReverseDirection ? totalCount_ - offset : offset;
  Filling filling = BeginRefill(first, ahead);
  // Kept on purpose: filled backwards from inside the last line, which is incomplete, that line itself would be left
  // out.
  if (ReverseDirection && itemEnd_ < first) filling.Missing -= NewLine(Side::End);
  Fill(filling, ahead);
  const float lineSize = filling.LineSize;
  Fill(filling, ReverseDirection ? Side::End : Side::Start);

  if (fillViewRect && filling.Missing > 0 && lineSize > 0) {
    const int earlier = std::max(offset - static_cast<int>(filling.Missing / lineSize), 0);
    if (earlier != offset) return RefillCells(earlier, false);
  }
  FinishRefill(0);
  UpdateScrollbars(Vector2());
}

void LoopScrollList::RefillCellsFromEnd(int offset, bool alignStart) {
  if (!CanRefill()) return;
  const Side behind = ReverseDirection ? Side::End : Side::Start;
  const int end = ReverseDirection ? offset : totalCount_ - offset;
  Filling filling = BeginRefill(end, behind);
  // Kept on purpose: where the end lies inside a line, that line is shown whole, or the items before the end in it
  // would have no cells.
  if (!ReverseDirection && itemEnd_ < end) filling.Missing -= NewLine(Side::End);
  Fill(filling, behind);
  Fill(filling, ReverseDirection ? Side::Start : Side::End);

  const float excess = alignStart ? 0 : std::max(-filling.Missing, 0.f);
  FinishRefill(ReverseDirection ? -excess : excess);
  UpdateScrollbars();
}

void LoopScrollList::RefreshCells() {
  if (!Application::Get().IsPlaying() || !IsActiveAndEnabled()) return;
  const int present = Content->ChildCount();
  const int kept = IsFinite() ? std::clamp(totalCount_ - itemStart_, 0, present) : present;
  for (int child = 0; child < kept; ++child) Announce(Content->GetChild(child), itemStart_ + child);
  itemEnd_ = itemStart_ + kept;
  // Kept on purpose: with all its items gone, the list goes on from the last line that is left, as the lines before
  // an item beyond the count would be given items that do not exist.
  if (IsFinite() && itemStart_ > totalCount_)
    itemStart_ = itemEnd_ = totalCount_ - totalCount_ % Measured().CellsPerLine;
  // Kept on purpose: without a source, the children beyond the count have nowhere to go back to, and stay.
  if (!Source().IsReady()) return;
  spareAtEnd_ = present - kept;
  ClearTempPool();
}

// Kept on purpose: without a source, the children have nowhere to go back to, and stay.
void LoopScrollList::ClearCells() {
  if (!Application::Get().IsPlaying()) return;
  itemStart_ = itemEnd_ = totalCount_ = 0;
  if (!Source().IsReady()) return;
  TakeBackAll(Side::End);
  ClearTempPool();
}

bool LoopScrollList::CanRefill() const { return Application::Get().IsPlaying() && Source().IsReady(); }

LoopScrollList::Filling LoopScrollList::BeginRefill(int item, Side spareSide) {
  StopMovement();
  // Kept on purpose: the offset is clamped to the list, so cells are never given items beyond its count.
  if (IsFinite()) item = std::clamp(item, 0, totalCount_) / Measured().CellsPerLine * Measured().CellsPerLine;
  itemStart_ = itemEnd_ = item;
  TakeBackAll(spareSide);
  filledViewSize_ = ViewBounds().Size();
  return {.Missing = SpanOf(ViewBounds()).Length()};
}

void LoopScrollList::Fill(Filling& filling, Side side) {
  while (filling.Missing > 0) {
    const float size = NewLine(side);
    if (size <= 0) return;
    filling.LineSize = size;
    filling.Missing -= size;
  }
}

// Kept on purpose: the start of a drag moves with the content rather than being set to where the content now is, so
// a drag that goes on over a refill carries on from the new place instead of jumping by the distance already dragged.
void LoopScrollList::FinishRefill(float distance) {
  ShiftContent(GetVector(distance - GetDimension(Content->AnchoredPosition())));
  ClearTempPool();
}

// Recycling

void LoopScrollList::Recycle() {
  Layout::Update();
  if (UpdateItems(ViewBounds(), BoundsInView(*Content))) Layout::Update();
}

// Kept on purpose: without a source there are no cells to recycle, and the pass does nothing.
bool LoopScrollList::UpdateItems(const Rect& viewBounds, const Rect& contentBounds) {
  if (!CanRefill()) return false;
  const Span view = SpanOf(viewBounds);
  Span content = SpanOf(contentBounds);
  bool changed = JumpOverLines(view, content);

  const auto repeatOver = [this, &changed](float distance, float (LoopScrollList::*change)(Side), Side side) {
    while (distance > 0) {
      const float size = (this->*change)(side);
      if (size <= 0) return;
      changed = true;
      distance -= size;
    }
  };
  const float beyondEnd = content.End - Measured().EndPadding - view.End;
  const float beforeStart = view.Start - Measured().StartPadding - content.Start;
  repeatOver(beyondEnd - Threshold, &LoopScrollList::DeleteLine, Side::End);
  repeatOver(beforeStart - Threshold, &LoopScrollList::DeleteLine, Side::Start);
  repeatOver(-beyondEnd, &LoopScrollList::NewLine, Side::End);
  repeatOver(-beforeStart, &LoopScrollList::NewLine, Side::Start);
  // A line of no size reports no change, but its cells are taken back all the same.
  if (changed || spareAtStart_ > 0 || spareAtEnd_ > 0) ClearTempPool();
  return changed;
}

// When the view has left all cells behind, the lines in between are skipped by arithmetic, and `content` shrinks to
// the gap between two lines from which the view is filled again.
bool LoopScrollList::JumpOverLines(const Span& view, Span& content) {
  // Kept on purpose: there is no jump beyond an end whose item is shown. It would land on the cells already there,
  // and from the start it would take every cell back and show none again, so a short list pulled past its end
  // would spring back empty.
  const bool forward = view.Start > content.End && (!IsFinite() || itemEnd_ < totalCount_);
  const bool backward = view.End < content.Start && (!IsFinite() || itemStart_ > 0);
  if (itemEnd_ <= itemStart_ || !(forward || backward)) return false;
  const float pitch = LinePitch(content.Length());
  if (pitch <= 0) return false;

  const int perLine = Measured().CellsPerLine;
  int lines = Floor((forward ? view.Start - content.End : content.Start - view.End) / pitch);
  if (IsFinite()) {
    const int lastStart = std::max(totalCount_ - (itemEnd_ - itemStart_), 0);
    lines = std::min(lines, forward ? -LinesFor(itemEnd_ - lastStart) : itemStart_ / perLine);
  }
  itemStart_ = itemEnd_ = forward ? itemEnd_ + lines * perLine : itemStart_ - lines * perLine;
  if (IsFinite()) itemStart_ = itemEnd_ = std::max(itemStart_, 0);
  TakeBackAll(forward ? Side::Start : Side::End);

  const float skipped = static_cast<float>(lines) * pitch;
  const bool pivotIsBehind = forward != ReverseDirection;
  // Kept on purpose: moving by the content's own length also moves by the spacing after it, or the lines would close
  // up.
  const float travel = skipped + (pivotIsBehind ? content.Length() + Measured().Spacing : 0);
  ShiftContent(GetVector(forward ? -travel : travel));
  const float seam = forward ? content.End + skipped : content.Start - skipped - Measured().Spacing;
  content = {.Start = seam + Measured().Spacing, .End = seam};
  return true;
}

// Scrolling to a cell

void LoopScrollList::SrollToCell(int index, float speed) {
  if (IsFinite() && (index < 0 || index >= totalCount_)) return Debug::LogError(fmt::format("invalid index {}", index));
  StopAllRoutines();
  if (speed <= 0) return JumpToCell(index);
  StartRoutine(ScrollRoutine(index, speed));
}

// Kept on purpose: a refill counts its offset from the far end of a reversed list, so passing the index on as it is
// would show the items before the one asked for. The line of the item is made the last one from the end instead, which
// puts the item at the view's end, where scrolling to it smoothly brings it too.
void LoopScrollList::JumpToCell(int index) {
  if (!ReverseDirection) return RefillCells(index);
  const int perLine = Measured().CellsPerLine;
  const int lineEnd = (static_cast<int>(std::floor(static_cast<double>(index) / perLine)) + 1) * perLine;
  RefillCells(IsFinite() ? std::max(totalCount_ - lineEnd, 0) : totalCount_ - lineEnd);
}

// Kept on purpose: the scrollbars are brought up to date at the end, as the late step, finding the place already
// recorded, would not.
Routine LoopScrollList::ScrollRoutine(int index, float speed) {
  do {
    co_yield NextFrame;
  } while (IsDragging() || StepTowards(index, Clock::DeltaTime() * speed));
  StopMovement();
  RememberPlace();
  UpdateScrollbars();
}

// Returns whether there is further to go. Kept on purpose: the scroll ends once the list has lost its source or the
// item, and an end item counts as inside the view within a rounding error, or the scroll could go on for good.
bool LoopScrollList::StepTowards(int index, float step) {
  if (!CanRefill() || (IsFinite() && index >= totalCount_)) return false;
  float move = index < itemStart_ ? -step : step;
  bool arrives = false;
  if (index >= itemStart_ && index < itemEnd_) {
    const Span view = SpanOf(ViewBounds());
    const float distance = ReverseDirection ? CellSpan(index).End - view.End : CellSpan(index).Start - view.Start;
    const bool atFarEnd =
        ReverseDirection
            ? distance < 0 && itemStart_ == 0 && CellSpan(0).Start > view.Start - kTolerance
            : distance > 0 && itemEnd_ == totalCount_ && CellSpan(itemEnd_ - 1).End < view.End + kTolerance;
    if (IsFinite() && atFarEnd) return false;
    arrives = std::abs(distance) < step;
    move = std::clamp(distance, -step, step);
  }
  ShiftContent(GetVector(move));
  Recycle();
  return !arrives;
}

}  // namespace pulselane
