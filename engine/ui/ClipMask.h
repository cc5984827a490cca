#pragma once

#include "engine/ui/CanvasElement.h"
#include "engine/ui/UiSpace.h"

namespace pulselane {

/// Confines the drawing and the hits of its object, and of all below it, to the upright box around its rectangle.
class ClipMask : public Component, public CanvasElement {
 public:
  /// Gives an object a mask unless it has one.
  static void Ensure(SceneObject& object) {
    if (!object.GetComponent<ClipMask>()) object.AddComponent<ClipMask>();
  }

 private:
  void Affect(CanvasState& state) const override {
    state.Clip = Intersection(state.Clip, state.Effect(ScreenRect(RectOf(*this))));
  }
};

}  // namespace pulselane
