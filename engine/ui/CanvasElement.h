#pragma once

#include "engine/ui/Geometry.h"

namespace pulselane {

class DrawList;

/// What a UI object inherits from the objects above it.
struct CanvasState {
  Rect Clip;  ///< In screen pixels.
  Color Tint = Color::White();
  PlaneMap Effect;  ///< Moves what is drawn on the screen, but not where the pointer is caught.
  bool CatchesPointer = true;
  bool CullsChildren = false;  ///< Direct children that lie outside the clip are skipped with all below them.
};

/// A component that has a say in how its canvas is drawn and hit. It is asked only while it is active and enabled.
class CanvasElement {
 public:
  /// Changes the state for its own object and all below it.
  virtual void Affect(CanvasState&) const {}
  virtual void Draw(DrawList&, const CanvasState&) const {}
  /// Whether its object's rectangle stops the pointer.
  virtual bool CatchesPointer() const { return false; }

 protected:
  ~CanvasElement() = default;
};

}  // namespace pulselane
