/*
 * Moves content behind a clipped viewport by dragging, wheel, scrollbars and its own momentum.
 * Drags and the wheel set the content's position at once. LateUpdate then lays out, either coasts
 * or measures the speed of the drag, and, if the position or the bounds differ from those
 * remembered, updates the scrollbars and reports the position. Correction is the shared measure of
 * how far the content has left its range: clamped movement applies it in full, elastic movement
 * softens it during a drag and springs back afterwards.
 */
#include "engine/ui/controls/ScrollArea.h"

#include <algorithm>
#include <cmath>

#include "base/Error.h"
#include "base/reflection/TypeBuilder.h"
#include "engine/host/Clock.h"
#include "engine/ui/ClipMask.h"
#include "engine/ui/layout/Layout.h"

namespace pulselane {
namespace {

constexpr float kUnitsPerNotch = 120;
constexpr float kRestingSpeed = 1;
// How quickly, per second, the velocity follows the pointer's during a drag.
constexpr float kVelocityBlendRate = 10;
// Distances up to this are rounding errors.
constexpr float kNegligible = 0.01f;
constexpr float kSmallestSquaredMove = 0.001f;

/// How far the content follows a pull beyond its end: ever less, and never by the whole view.
float Stretched(float pull, float viewSize) {
  // A pull of 100 on a view of 100 gives 1 - 1 / 1.55 of the view, about 35. An empty view would
  // divide by zero.
  if (viewSize <= 0) return 0;
  return std::copysign((1 - 1 / (std::abs(pull) * 0.55f / viewSize + 1)) * viewSize, pull);
}

/// Steps a critically damped spring exactly, so that a long frame cannot make it swing. Returns the distance moved.
float Spring(float toTarget, float& velocity, float smoothSeconds, float seconds) {
  const float rate = 2 / std::max(smoothSeconds, 0.0001f);
  const float decay = std::exp(-rate * seconds);
  // Seen from the target, the content starts at -toTarget, and the solution is (drift - toTarget)
  // * decay. Adding toTarget makes it a distance moved: 10 away and at rest, with a rate of 20 and
  // 0.05 seconds, it moves about 2.6.
  const float drift = (velocity - rate * toTarget) * seconds;
  velocity = (velocity - rate * drift) * decay;
  return toTarget + (drift - toTarget) * decay;
}

/// How far the view is from the left, or from the top, of what it scrolls through.
float Travelled(const Rect& view, const Rect& extent, Axis axis) {
  // The y axis points up, so vertical travel is measured between the upper edges.
  return axis == Axis::Horizontal ? view.x - extent.x : extent.Max().y - view.Max().y;
}

}  // namespace

void ScrollArea::Describe(TypeBuilder<ScrollArea>& type) {
  type.Base<Behaviour>()
      .Field("Content", &ScrollArea::Content)
      .Field("Viewport", &ScrollArea::Viewport)
      .Field("Horizontal", &ScrollArea::Horizontal)
      .Field("Vertical", &ScrollArea::Vertical)
      .Field("Movement", &ScrollArea::Movement)
      .Field("Elasticity", &ScrollArea::Elasticity)
      .Field("Inertia", &ScrollArea::Inertia)
      .Field("DecelerationRate", &ScrollArea::DecelerationRate)
      .Field("ScrollSensitivity", &ScrollArea::ScrollSensitivity)
      .Property("HorizontalScrollbar", &ScrollArea::HorizontalScrollbar, &ScrollArea::SetHorizontalScrollbar)
      .Property("VerticalScrollbar", &ScrollArea::VerticalScrollbar, &ScrollArea::SetVerticalScrollbar)
      .Field("HorizontalScrollbarVisibility", &ScrollArea::HorizontalScrollbarVisibility)
      .Field("VerticalScrollbarVisibility", &ScrollArea::VerticalScrollbarVisibility)
      .Field("HorizontalScrollbarSpacing", &ScrollArea::HorizontalScrollbarSpacing)
      .Field("VerticalScrollbarSpacing", &ScrollArea::VerticalScrollbarSpacing);
}

void ScrollArea::OnCreate() {
  for (const char* path : {"Viewport/Content", "Content"}) {
    if (!Content) Content = GetTransform()->Find(path).As<RectTransform>();
  }
  if (Content && !Viewport) Viewport = Content->Parent().As<RectTransform>();
  if (!Content || !Viewport) {
    // Switched off before the throw, because the other methods use Content and Viewport without
    // checking them.
    SetEnabled(false);
    throw InvalidOperationError(ToString() + " has no content to scroll.");
  }
  ClipMask::Ensure(Viewport->Owner());
}

void ScrollArea::OnEnable() {
  ListenToScrollbars();
  previousViewBounds_ = {};  // so that the first frame shows the scrollbars and reports the position
}

void ScrollArea::OnDisable() {
  ListenToScrollbars();
  dragPointer_.reset();
  StopMovement();
}

void ScrollArea::OnPotentialDrag(const PointerEvent&) { StopMovement(); }

void ScrollArea::OnBeginDrag(const PointerEvent& event) {
  // The first pointer keeps the drag; a second finger is ignored until it ends.
  if (!IsActiveAndEnabled() || IsDragging()) return;
  dragPointer_ = event.PointerId;
  // Measured in the viewport's space, which stays still while the content moves under the pointer.
  dragStartPointer_ = FromScreen(*Viewport, event.Position);
  dragStartPosition_ = Content->AnchoredPosition();
}

void ScrollArea::OnDrag(const PointerEvent& event) {
  if (dragPointer_ != event.PointerId) return;
  // Counted from the start of the drag rather than from the last event, so clamping and stretching
  // do not add up.
  Vector2 position = dragStartPosition_ + FromScreen(*Viewport, event.Position) - dragStartPointer_;
  const Vector2 correction = Correction(position - Content->AnchoredPosition());
  // This puts the content exactly at its end, where clamped movement leaves it. Elastic movement
  // then gives back part of the pull: 100 too far on a view of 100 becomes about 35, times the
  // stretch factor.
  position += correction;
  if (Movement == MovementType::Elastic) {
    const Rect& view = ViewBounds();
    position -= Vector2(Stretched(correction.x, view.width), Stretched(correction.y, view.height)) * StretchFactor();
  }
  SetContentAnchoredPosition(position);
}

void ScrollArea::OnEndDrag(const PointerEvent& event) {
  if (dragPointer_ == event.PointerId) dragPointer_.reset();
}

// Where only one axis scrolls, any turn of the wheel goes to it.
void ScrollArea::OnScroll(const PointerEvent& event) {
  Vector2 notches = -event.Wheel;
  // With only horizontal scrolling, one notch up moves the content right by 120 times the
  // sensitivity, towards its start.
  if (Horizontal && !Vertical) notches.x -= notches.y;
  MoveContentBy(notches * kUnitsPerNotch * ScrollSensitivity);
}

void ScrollArea::LateUpdate() {
  // Sizes must be settled before the bounds are measured and compared.
  Layout::Update();
  const float seconds = Clock::UnscaledDeltaTime();
  if (seconds > 0 && !IsDragging()) {
    Coast(seconds);
  } else if (seconds > 0 && Inertia) {
    // Follows the drag so that the content coasts on at release. A frame of 0.02 seconds takes it
    // a fifth of the way to the latest speed, which evens out jerks.
    velocity_ =
        Lerp(velocity_, (Content->AnchoredPosition() - previousPosition_) / seconds, seconds * kVelocityBlendRate);
  }
  if (!IsActiveAndEnabled()) return;  // moving may have run a listener that ended it

  if (Content->AnchoredPosition() == previousPosition_ && CoveringBounds() == previousContentBounds_ &&
      ViewBounds() == previousViewBounds_) {
    return;
  }
  // Remembered before the listeners run, so that a move made by one of them counts as a change in
  // the next frame.
  RememberPlace();
  UpdateScrollbars();
  OnValueChanged.Invoke(NormalizedPosition());
}

void ScrollArea::Coast(float seconds) {
  const Vector2 correction = Correction({});
  Vector2 delta;
  for (const Axis axis : kBothAxes) {
    float& speed = Along(velocity_, axis);
    const float overshoot = Along(correction, axis);
    if (Movement == MovementType::Elastic && overshoot != 0) {
      Along(delta, axis) = Spring(overshoot, speed, Elasticity, seconds);
      // The spring would creep for ever, in steps too small to be taken.
      if (std::abs(overshoot) < 1 && std::abs(speed) < 10 * kRestingSpeed) {
        Along(delta, axis) = overshoot;
        speed = 0;
      }
    } else {
      // The rate is the share of speed left after one second, whatever the frame rate: at 0.25, a
      // speed of 1000 falls to 500 in half a second.
      speed = Inertia && Scrolls(axis) ? speed * std::pow(DecelerationRate, seconds) : 0;
      // Decay alone never reaches zero.
      if (std::abs(speed) < kRestingSpeed) speed = 0;
      Along(delta, axis) = speed * seconds;
    }
  }
  // Clamped content may be out of range without any speed, for instance after it shrank. The call
  // is then needed even with a zero delta, as MoveContentBy adds the correction.
  if (delta != Vector2() || correction != Vector2()) MoveContentBy(delta);
}

Vector2 ScrollArea::Correction(Vector2 delta) const {
  if (Movement == MovementType::Unrestricted) return {};
  const Rect& view = ViewBounds();
  const Rect content = Moved(CoveringBounds(), delta);
  // A gap before the content gives a negative correction, one after it a positive one. In a view
  // from 0 to 100, content from 20 to 320 yields -20, and content from -250 to 50 yields 50. The
  // covering bounds are no smaller than the view, so the two do not compete.
  Vector2 correction =
      glm::min(view.Min() - content.Min(), Vector2()) + glm::max(view.Max() - content.Max(), Vector2());
  for (const Axis axis : kBothAxes) {
    if (!Scrolls(axis) || std::abs(Along(correction, axis)) <= kNegligible) Along(correction, axis) = 0;
  }
  return correction;
}

void ScrollArea::MoveContentBy(Vector2 delta) {
  // The correction is worked out for the place after the move, so the sum ends within range.
  if (Movement == MovementType::Clamped) delta += Correction(delta);
  SetContentAnchoredPosition(Content->AnchoredPosition() + delta);
}

void ScrollArea::SetContentAnchoredPosition(Vector2 position) {
  const Vector2 current = Content->AnchoredPosition();
  if (!Horizontal) position.x = current.x;
  if (!Vertical) position.y = current.y;
  // Skips moves shorter than about 0.03 units, so that rounding does not keep the content in
  // motion.
  if (glm::dot(position - current, position - current) <= kSmallestSquaredMove) return;
  Content->SetAnchoredPosition(position);
  OnContentMoved();
}

void ScrollArea::ShiftContent(Vector2 offset) {
  // The remembered position and the start of the drag shift too. Otherwise the jump would count as
  // speed, and the next drag event would undo it.
  Content->SetAnchoredPosition(Content->AnchoredPosition() + offset);
  previousPosition_ += offset;
  dragStartPosition_ += offset;
}

void ScrollArea::RememberPlace() {
  previousPosition_ = Content->AnchoredPosition();
  previousContentBounds_ = CoveringBounds();
  previousViewBounds_ = ViewBounds();
}

// Summing local placements keeps rounding errors, and a parent that is scaled to nothing, out of the result.
Rect ScrollArea::BoundsInView(const RectTransform& rect) const {
  Rect bounds = rect.GetRect();
  // Climbs from the rectangle to the viewport, scaling about each pivot and then adding the local
  // position. A span from 0 to 300 at scale 0.5 and position 20 becomes 20 to 170.
  for (const Transform* level = &rect; level && level != Viewport.Get(); level = level->Parent().Get()) {
    const Vector2 scale(level->LocalScale());
    bounds = Moved(Rect::FromCorners(bounds.Min() * scale, bounds.Max() * scale), Vector2(level->LocalPosition()));
  }
  return bounds;
}

Rect ScrollArea::CoveringBounds() const {
  const Rect content = BoundsInView(*Content);
  // Content smaller than the view is padded to its size, shared out by the pivot. Content 60 high
  // in a view of 100, with its pivot at the top, gets all 40 below it and so rests at the top.
  const Vector2 missing = glm::max(ViewBounds().Size() - content.Size(), Vector2());
  const Vector2 min = content.Min() - missing * Content->Pivot();
  return Rect::FromCorners(min, min + content.Size() + missing);
}

float ScrollArea::Progress(Axis axis) const {
  const auto extent = Extent(axis);
  if (!extent) return 0.5f;
  const float hidden = Along(extent->Size() - ViewBounds().Size(), axis);
  const float travelled = Travelled(ViewBounds(), *extent, axis);
  // Kept on purpose: within a rounding error the content fits, or is at its start.
  if (hidden <= kNegligible) return travelled > kNegligible ? 1 : 0;
  // Content of 300 in a view of 100 hides 200, so 50 travelled is 0.25. Beyond either end the
  // result leaves the range from 0 to 1.
  return travelled / hidden;
}

void ScrollArea::SetProgress(Axis axis, float progress) {
  Layout::Update();
  const auto extent = Extent(axis);
  if (!extent) return;
  // What is still to travel: from 50 of 200 hidden units, a progress of 0.5 leaves 100 - 50 = 50.
  const float further =
      progress * Along(extent->Size() - ViewBounds().Size(), axis) - Travelled(ViewBounds(), *extent, axis);
  // Written as a negation so that a NaN is turned away too.
  if (!(std::abs(further) > kNegligible)) return;
  // Going further means moving the content left, or up. The position is set directly, so this
  // works on an axis that is closed to dragging as well.
  Content->SetAnchoredPosition(Content->AnchoredPosition() +
                               (axis == Axis::Horizontal ? Vector2(-further, 0) : Vector2(0, further)));
  // Otherwise leftover momentum would carry the content away from the requested place.
  Along(velocity_, axis) = 0;
  OnContentMoved();
}

void ScrollArea::SetScrollbar(Axis axis, Handle<Scrollbar> scrollbar) {
  bars_[static_cast<std::size_t>(axis)].Control = std::move(scrollbar);
  ListenToScrollbars();
}

void ScrollArea::ListenToScrollbars() {
  for (const Axis axis : kBothAxes) {
    auto& [control, moved] = bars_[static_cast<std::size_t>(axis)];
    // The old subscription goes first, so repeated calls never leave two, and an inactive area is
    // left with none.
    moved.Reset();
    if (control && IsActiveAndEnabled()) {
      moved = control->OnValueChanged.Add([this, axis](float value) { SetProgress(axis, value); });
    }
  }
}

void ScrollArea::UpdateScrollbars(Vector2 overshoot) const {
  for (const Axis axis : kBothAxes) {
    const auto& bar = bars_[static_cast<std::size_t>(axis)].Control;
    if (!bar) continue;
    const auto extent = Extent(axis);
    const float view = Along(ViewBounds().Size(), axis);
    const float total = extent ? Along(extent->Size(), axis) : 0;
    // The handle's size is the visible share, shrinking with the overshoot: a view of 100 over 400
    // gives 0.25, and 0.2 when 20 beyond the end. Without any extent it fills the bar.
    bar->Show(Progress(axis), total > 0 ? (view - std::abs(Along(overshoot, axis))) / total : 1);
    UpdateScrollbarVisibility(axis, *bar, total > view + kNegligible);
  }
}

// A horizontal scrollbar is taken to lie at the bottom, a vertical one on the right.
void ScrollArea::UpdateScrollbarVisibility(Axis axis, const Scrollbar& bar, bool needed) const {
  const bool horizontal = axis == Axis::Horizontal;
  const ScrollbarVisibility visibility = horizontal ? HorizontalScrollbarVisibility : VerticalScrollbarVisibility;
  if (visibility == ScrollbarVisibility::Permanent) return;
  bar.GetSceneObject()->SetActive(needed);
  // The viewport is resized only as a direct child, since its offsets are then measured from this
  // area's edges.
  if (visibility != ScrollbarVisibility::AutoHideAndExpandViewport || Viewport->Parent() != GetTransform()) return;

  const Rect& barRect = RectOf(bar).GetRect();
  if (horizontal) {
    // A bar 20 high with a spacing of 4 lifts the viewport's lower edge by 24. A hidden bar gives
    // the room back.
    Viewport->SetOffsetMin({Viewport->OffsetMin().x, needed ? barRect.height + HorizontalScrollbarSpacing : 0});
  } else {
    Viewport->SetOffsetMax({needed ? -barRect.width - VerticalScrollbarSpacing : 0, Viewport->OffsetMax().y});
  }
}

}  // namespace pulselane
