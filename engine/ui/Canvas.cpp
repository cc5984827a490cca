/*
 * Decides whether a canvas is in the stack: it must be active, enabled and have no canvas above
 * it.
 */
#include "engine/ui/Canvas.h"

#include "base/reflection/TypeBuilder.h"
#include "engine/ui/CanvasStack.h"
#include "engine/ui/events/EventSystem.h"

namespace pulselane {

void Canvas::Describe(TypeBuilder<Canvas>& type) {
  type.Base<Component>().Property("SortingOrder", &Canvas::SortingOrder, &Canvas::SetSortingOrder);
}

void Canvas::SetSortingOrder(int order) {
  sortingOrder_ = order;
  if (IsActiveAndEnabled()) Register();
}

void Canvas::Register() {
  // Taking it out first avoids a second entry and lets Add place it by its current order.
  CanvasStack::Get().Remove(*this);
  if (!IsActiveAndEnabled()) return;
  const auto parent = GetTransform()->Parent();
  if (parent && parent->GetComponentInParent<Canvas>()) return;
  CanvasStack::Get().Add(*this);
  EventSystem::Get();
}

}  // namespace pulselane
