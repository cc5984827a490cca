#pragma once

#include "engine/ui/graphics/Graphic.h"

namespace pulselane {

/// Draws nothing, and stops the pointer over its rectangle.
class Empty4Raycast : public Graphic {
 public:
  Empty4Raycast() { SetCatchesPointer(true); }

 protected:
  void Paint(Painter&, const Rect&) const override {}
};

/// Marks an object of a template, and does nothing else.
class UIMark : public Component {};

}  // namespace pulselane
