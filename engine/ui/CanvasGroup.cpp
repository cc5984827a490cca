/*
 * Passes a group's alpha and pointer setting down through the canvas state.
 */
#include "engine/ui/CanvasGroup.h"

#include "base/reflection/TypeBuilder.h"

namespace pulselane {

void CanvasGroup::Describe(TypeBuilder<CanvasGroup>& type) {
  type.Base<Component>()
      .Property("Alpha", &CanvasGroup::Alpha, &CanvasGroup::SetAlpha)
      .Field("Interactable", &CanvasGroup::interactable_)
      .Field("BlocksPointer", &CanvasGroup::blocksPointer_);
}

void CanvasGroup::Affect(CanvasState& state) const {
  // A group at 0.5 inside another at 0.5 leaves 0.25.
  state.Tint.a *= alpha_;
  state.CatchesPointer &= blocksPointer_;
}

}  // namespace pulselane
