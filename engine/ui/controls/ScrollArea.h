#pragma once

#include <array>
#include <optional>

#include "base/Event.h"
#include "engine/scene/Behaviour.h"
#include "engine/ui/CanvasElement.h"
#include "engine/ui/UiSpace.h"
#include "engine/ui/controls/Scrollbar.h"

namespace pulselane {

/// Moves a content rectangle behind a viewport: dragging, the wheel, inertia, elastic ends and scrollbars. ScrollView
/// is the plain form; a list that recycles its cells overrides the protected hooks.
class ScrollArea : public Behaviour, public CanvasElement, public DragHandler, public WheelHandler {
 public:
  /// What happens at the ends of the content.
  enum class MovementType { Unrestricted, Elastic, Clamped };
  /// Whether a scrollbar hides while everything is in view, and whether the viewport then takes its room.
  enum class ScrollbarVisibility { Permanent, AutoHide, AutoHideAndExpandViewport };

  static void Describe(TypeBuilder<ScrollArea>& type);

  /// By default "Viewport/Content" or "Content".
  Handle<RectTransform> Content;
  /// Clips the content. By default the content's parent.
  Handle<RectTransform> Viewport;
  bool Horizontal = true;
  bool Vertical = true;
  MovementType Movement = MovementType::Elastic;
  /// Roughly the seconds that the content takes to spring back.
  float Elasticity = 0.1f;
  bool Inertia = true;
  /// The share of its speed that the content keeps after a second.
  float DecelerationRate = 0.135f;
  /// A factor on the distance that a notch of the wheel scrolls.
  float ScrollSensitivity = 1;
  ScrollbarVisibility HorizontalScrollbarVisibility = ScrollbarVisibility::Permanent;
  ScrollbarVisibility VerticalScrollbarVisibility = ScrollbarVisibility::Permanent;
  /// The gap between a scrollbar and a viewport that makes room for it.
  float HorizontalScrollbarSpacing = 0;
  float VerticalScrollbarSpacing = 0;

  /// Raised with the normalized position, late in each frame in which the content or the view moved or changed size.
  Event<Vector2> OnValueChanged;

  Handle<Scrollbar> HorizontalScrollbar() const { return bars_[0].Control; }
  void SetHorizontalScrollbar(Handle<Scrollbar> scrollbar) { SetScrollbar(Axis::Horizontal, scrollbar); }
  Handle<Scrollbar> VerticalScrollbar() const { return bars_[1].Control; }
  void SetVerticalScrollbar(Handle<Scrollbar> scrollbar) { SetScrollbar(Axis::Vertical, scrollbar); }

  /// How far the view is through the content: 0 to 1, and beyond while the content is pulled past an end.
  Vector2 NormalizedPosition() const { return {HorizontalNormalizedPosition(), VerticalNormalizedPosition()}; }
  float HorizontalNormalizedPosition() const { return Progress(Axis::Horizontal); }
  void SetHorizontalNormalizedPosition(float position) { SetProgress(Axis::Horizontal, position); }
  float VerticalNormalizedPosition() const { return VerticalPositionOf(Progress(Axis::Vertical)); }
  void SetVerticalNormalizedPosition(float position) { SetProgress(Axis::Vertical, VerticalPositionOf(position)); }

  /// Kept on purpose: these two are public, as a list bind asks them how far its items stand from what is in view.
  /// The viewport's rectangle, in its own space.
  const Rect& ViewBounds() const { return Viewport->GetRect(); }
  /// Where a rectangle under the viewport stands, in the viewport's space.
  Rect BoundsInView(const RectTransform& rect) const;

  /// In UI units a second.
  Vector2 Velocity() const { return velocity_; }
  virtual void StopMovement() { velocity_ = {}; }
  bool IsDragging() const { return dragPointer_.has_value(); }

  void OnPotentialDrag(const PointerEvent& event) override;
  void OnBeginDrag(const PointerEvent& event) override;
  void OnDrag(const PointerEvent& event) override;
  void OnEndDrag(const PointerEvent& event) override;
  void OnScroll(const PointerEvent& event) override;

 protected:
  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

  /// All that can be scrolled through along an axis, in the viewport's space; none when that is unknown.
  virtual std::optional<Rect> Extent(Axis /*axis*/) const { return CoveringBounds(); }
  /// Converts between progress from the top and the vertical normalized position, in either direction.
  virtual float VerticalPositionOf(float progress) const { return progress; }
  /// What to add to a move of the content by `delta` so that it still covers the view.
  virtual Vector2 Correction(Vector2 delta) const;
  /// A factor on how far the content follows a drag beyond its ends.
  virtual float StretchFactor() const { return 1; }
  /// Runs after dragging, inertia, the wheel or a setter has moved the content.
  virtual void OnContentMoved() {}
  /// Moves the content as dragging, inertia and the wheel do: only along the axes that scroll, and only by more than a
  /// rounding error; then `OnContentMoved` runs.
  virtual void SetContentAnchoredPosition(Vector2 position);

  // These are in the viewport's space.
  /// The content's bounds, widened around its pivot to at least the size of the view.
  Rect CoveringBounds() const;

  /// Moves the content without that counting as movement: a drag and the velocity carry on from the new place.
  void ShiftContent(Vector2 offset);
  void UpdateScrollbars() const { UpdateScrollbars(Correction({})); }
  /// Sizes the scrollbars as if the content were pulled past its ends by `overshoot`.
  void UpdateScrollbars(Vector2 overshoot) const;
  /// Takes the present place as the one that OnValueChanged last reported.
  void RememberPlace();

 private:
  struct Bar {
    Handle<Scrollbar> Control;
    Subscription Moved;
  };

  bool CatchesPointer() const override { return true; }
  bool Scrolls(Axis axis) const { return axis == Axis::Horizontal ? Horizontal : Vertical; }
  void SetScrollbar(Axis axis, Handle<Scrollbar> scrollbar);
  void ListenToScrollbars();
  void UpdateScrollbarVisibility(Axis axis, const Scrollbar& bar, bool needed) const;
  float Progress(Axis axis) const;
  void SetProgress(Axis axis, float progress);
  void MoveContentBy(Vector2 delta);
  void Coast(float seconds);

  std::array<Bar, 2> bars_;
  Vector2 velocity_;
  std::optional<int> dragPointer_;
  Vector2 dragStartPointer_;
  Vector2 dragStartPosition_;
  Vector2 previousPosition_;
  Rect previousContentBounds_;
  Rect previousViewBounds_;
};

}  // namespace pulselane
