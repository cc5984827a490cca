/*
 * Fits the root canvases to the screen, draws them and finds what lies under a point. Both drawing
 * and hit testing go through Walk, which hands a state down each tree, lets the elements change it
 * and drops a subtree once the caller's filter rejects that state. The canvas list is kept sorted
 * by order, so a walk over it goes from back to front.
 */
#include "engine/ui/CanvasStack.h"

#include <algorithm>

#include "engine/host/Application.h"
#include "engine/render/Renderer.h"
#include "engine/ui/CanvasElement.h"

namespace pulselane {
namespace {

// In pixels: how far a shadow or a badge may stick out of a list item without vanishing early.
constexpr float kCullingMargin = 64;

void FitToScreen(const Canvas& canvas) {
  const Vector2 screen = Application::Get().ScreenSize();
  const Vector3 scale(UiScale());
  RectTransform& rect = RectOf(canvas);
  if (rect.LocalScale() != scale) rect.SetLocalScale(scale);
  rect.SetSize(screen / scale.x);
  rect.SetLocalPosition({screen * rect.Pivot(), 0});
}

template <class Visitor>
void ForEachElement(const RectTransform& rect, Visitor visit) {
  for (const auto& component : rect.Owner().Components().subspan(1)) {
    if (!component->IsActiveAndEnabled()) continue;
    if (const auto* element = dynamic_cast<const CanvasElement*>(component.get())) visit(*element);
  }
}

// Visits the elements of a tree in drawing order, leaving out each subtree whose state does not matter to the caller.
template <class Filter, class Visitor>
void Walk(const RectTransform& rect, CanvasState state, const Filter& matters, const Visitor& visit) {
  // The state is a copy, so changes reach this subtree but no sibling. The flag is cleared because
  // it concerns only the direct children of the object that sets it.
  state.CullsChildren = false;
  ForEachElement(rect, [&](const CanvasElement& element) { element.Affect(state); });
  if (!matters(state)) return;
  // A second pass, so that each element sees the effect of all those on its object, whatever their
  // order.
  ForEachElement(rect, [&](const CanvasElement& element) { visit(element, rect, state); });

  const Rect inView = Grown(state.Clip, Vector2(kCullingMargin));
  for (Transform* child : rect.Children()) {
    const RectTransform* childRect = child->AsRect();
    if (!childRect || (state.CullsChildren && !inView.Overlaps(ScreenRect(*childRect)))) continue;
    if (child->Owner().ActiveSelf()) Walk(*childRect, state, matters, visit);
  }
}

CanvasState ScreenState() {
  CanvasState state;
  state.Clip = Rect::FromCorners({}, Application::Get().ScreenSize());
  return state;
}

}  // namespace

CanvasStack::CanvasStack()
    : fitting_(Application::Get().Subscribe(FramePhase::Input,
                                            [this] {
                                              for (const Canvas* canvas : canvases_) FitToScreen(*canvas);
                                            })),
      drawing_(Renderer::Get().CollectUi.Add([this](DrawList& list) { Draw(list); })) {}

void CanvasStack::Add(Canvas& canvas) {
  FitToScreen(canvas);
  // Inserts behind equals: adding order 1 to 0, 1, 2 puts it just before the 2. The canvas must
  // not be listed already.
  canvases_.insert(std::ranges::upper_bound(canvases_, canvas.SortingOrder(), {}, &Canvas::SortingOrder), &canvas);
}

SceneObject* CanvasStack::HitTest(Vector2 point) const {
  SceneObject* hit = nullptr;
  const auto canBeHit = [&](const CanvasState& state) { return state.CatchesPointer && state.Clip.Contains(point); };
  const auto test = [&](const CanvasElement& element, const RectTransform& rect, const CanvasState&) {
    // The point is taken back into the rectangle's own space, so a rotated one is tested by its
    // true shape. Later visits lie in front and overwrite the hit.
    if (element.CatchesPointer() && rect.GetRect().Contains(ToScreen(rect).Inverse()(point))) hit = &rect.Owner();
  };
  for (const Canvas* canvas : canvases_) Walk(RectOf(*canvas), ScreenState(), canBeHit, test);
  return hit;
}

void CanvasStack::Draw(DrawList& list) const {
  const auto canBeSeen = [](const CanvasState& state) {
    return state.Tint.a > 0 && state.Clip.width > 0 && state.Clip.height > 0;
  };
  const auto draw = [&](const CanvasElement& element, const RectTransform&, const CanvasState& state) {
    element.Draw(list, state);
  };
  for (const Canvas* canvas : canvases_) Walk(RectOf(*canvas), ScreenState(), canBeSeen, draw);
  list.SetClip({});
}

}  // namespace pulselane
