/*
 * Turns padding, alignment and spacing into anchored positions for child rectangles, in a line or
 * a grid. Both Apply methods gather the members, work out the room inside the padding and hand
 * each child to Place, the one function here that writes to a rectangle. PreferredSize does the
 * matching sums without placing anything. CollectMembers refills one buffer per group, so a method
 * must not call it again while it still reads the earlier result.
 */
#include "engine/ui/layout/LayoutGroup.h"

#include <algorithm>

#include "base/reflection/TypeBuilder.h"

namespace pulselane {

void LayoutItem::Describe(TypeBuilder<LayoutItem>& type) {
  type.Base<Component>().Field("Flex", &LayoutItem::Flex).Field("Ignored", &LayoutItem::Ignored);
}

void LayoutItem::TellParent() const {
  if (const auto parent = GetTransform()->Parent()) Layout::ContentChanged(*parent);
}

void LayoutGroup::Describe(TypeBuilder<LayoutGroup>& type) {
  type.Base<Component>().Field("Padding", &LayoutGroup::Padding).Field("Align", &LayoutGroup::Align);
}

const std::vector<LayoutGroup::Member>& LayoutGroup::CollectMembers() const {
  members_.clear();
  for (Transform* child : GetTransform()->Children()) {
    if (!child->AsRect() || !child->Owner().ActiveSelf()) continue;
    const auto item = child->GetComponent<LayoutItem>();
    // A missing or disabled item leaves the child at its own size, even if Ignored is set on it.
    if (!item || !item->Enabled()) {
      members_.push_back({child->AsRect(), 0});
    } else if (!item->Ignored) {
      members_.push_back({child->AsRect(), std::max(item->Flex, 0.f)});
    }
  }
  return members_;
}

Vector2 LayoutGroup::PaddingSize() const { return {Padding.left + Padding.right, Padding.top + Padding.bottom}; }

// Padding larger than the rectangle gives zero, never a negative size.
Vector2 LayoutGroup::InnerSize() const { return glm::max(RectOf(*this).GetRect().Size() - PaddingSize(), Vector2()); }

// With both anchors at the parent's top left corner, the size delta is the size itself. Y points
// up, so the way down is negated, and the last step goes from corner to pivot: a 100 by 40 child
// with padding 10, offset 0 and a centred pivot lands at (60, -30).
void LayoutGroup::Place(RectTransform& child, Vector2 offset, Vector2 size) const {
  const Vector2 topLeft(Padding.left + offset.x, -(Padding.top + offset.y));
  child.SetAnchorMin({0, 1});
  child.SetAnchorMax({0, 1});
  child.SetSizeDelta(size);
  child.SetAnchoredPosition(topLeft + size * (child.Pivot() - Vector2(0, 1)));
}

void LinearLayout::Describe(TypeBuilder<LinearLayout>& type) {
  type.Base<LayoutGroup>().Field("Spacing", &LinearLayout::Spacing).Field("Stretch", &LinearLayout::Stretch);
}

float LinearLayout::PreferredSize(Axis axis) const {
  const auto& members = CollectMembers();
  if (axis == axis_) return FixedLength(members) + Along(PaddingSize(), axis);
  float broadest = 0;
  for (const Member& member : members) broadest = std::max(broadest, Along(member.Box->GetRect().Size(), axis));
  return broadest + Along(PaddingSize(), axis);
}

float LinearLayout::FixedLength(const std::vector<Member>& members) const {
  // Starts one gap short because the loop adds a gap per member: boxes of 50 and 30 and a flexible
  // one, with Spacing 10, give -10 + 60 + 40 + 10 = 100.
  float length = members.empty() ? 0 : -Spacing;
  for (const auto& [box, flex] : members) length += Spacing + (flex > 0 ? 0 : Along(box->GetRect().Size(), axis_));
  return length;
}

void LinearLayout::Apply() {
  const auto& members = CollectMembers();
  const Axis across = Across(axis_);
  const Vector2 inner = InnerSize();
  const Vector2 share = LeadingShare(Align);
  const float spare = Along(inner, axis_) - FixedLength(members);
  float totalFlex = 0;
  for (const Member& member : members) totalFlex += member.Flex;

  Vector2 offset;
  // Flexible members take up the spare room, so Align acts along the line only without them.
  Along(offset, axis_) = totalFlex > 0 ? 0 : spare * Along(share, axis_);
  for (const auto& [box, flex] : members) {
    Vector2 size = box->GetRect().Size();
    // With 200 to spare, Flex values of 1 and 3 give 50 and 150.
    if (flex > 0) Along(size, axis_) = std::max(spare, 0.f) * flex / totalFlex;
    if (Stretch) Along(size, across) = Along(inner, across);
    Along(offset, across) = Along((inner - size) * share, across);
    Place(*box, offset, size);
    Along(offset, axis_) += Along(size, axis_) + Spacing;
  }
}

void GridLayout::Describe(TypeBuilder<GridLayout>& type) {
  type.Base<LayoutGroup>()
      .Field("CellSize", &GridLayout::CellSize)
      .Field("Spacing", &GridLayout::Spacing)
      .Field("Constraint", &GridLayout::Constraint)
      .Field("ConstraintCount", &GridLayout::ConstraintCount);
}

float GridLayout::PreferredSize(Axis axis) const {
  return Along(BlockSize(static_cast<int>(CollectMembers().size())) + PaddingSize(), axis);
}

int GridLayout::CellsPerLine() const {
  if (Constraint != GridConstraint::Flexible) return std::max(ConstraintCount, 1);
  constexpr float kTolerance = 0.001f;
  // A line has one gap fewer than cells, hence the added Spacing: width 320, cells of 100 and gaps
  // of 10 give 330 / 110 = 3. The tolerance keeps a rounding error just below 3 from being cut to
  // 2.
  return std::max(static_cast<int>((InnerSize().x + Spacing.x) / std::max(CellSize.x + Spacing.x, 1.f) + kTolerance),
                  1);
}

Vector2 GridLayout::BlockSize(int cellCount) const {
  if (cellCount == 0) return {};
  const int perLine = CellsPerLine();
  // Rounds the number of lines up: 7 cells at 3 per line make 3 lines.
  Vector2 cells(std::min(cellCount, perLine), (cellCount + perLine - 1) / perLine);
  if (Constraint == GridConstraint::FixedRowCount) std::swap(cells.x, cells.y);
  return cells * (CellSize + Spacing) - Spacing;
}

void GridLayout::Apply() {
  const auto& members = CollectMembers();
  const int perLine = CellsPerLine();
  // The block is aligned as a whole, so a short last line starts level with the others.
  const Vector2 start = (InnerSize() - BlockSize(static_cast<int>(members.size()))) * LeadingShare(Align);
  for (int index = 0; const Member& member : members) {
    Vector2 cell(index % perLine, index / perLine);
    if (Constraint == GridConstraint::FixedRowCount) std::swap(cell.x, cell.y);
    Place(*member.Box, start + cell * (CellSize + Spacing), CellSize);
    ++index;
  }
}

}  // namespace pulselane
