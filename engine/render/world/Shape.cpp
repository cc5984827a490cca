/*
 * Gives the reflection system the fields of a shape under the names by which they can be found,
 * read and set without knowing the C++ type.
 */
#include "engine/render/world/Shape.h"

#include "base/reflection/TypeBuilder.h"

namespace pulselane {

void Shape::Describe(TypeBuilder<Shape>& type) {
  // Reflection learns only of the members named here, so a new member of Shape needs its own
  // entry.
  type.Field("Kind", &Shape::Kind)
      .Field("Position", &Shape::Position)
      .Field("Rotation", &Shape::Rotation)
      .Field("Size", &Shape::Size)
      .Field("Points", &Shape::Points)
      .Field("Sides", &Shape::Sides)
      .Field("CornerRadius", &Shape::CornerRadius)
      .Field("Hole", &Shape::Hole)
      .Field("Feather", &Shape::Feather)
      .Field("LineWidth", &Shape::LineWidth)
      .Field("Glow", &Shape::Glow)
      .Field("GlowStrength", &Shape::GlowStrength)
      .Field("Color", &Shape::Color)
      .Field("EndColor", &Shape::EndColor)
      .Field("Gradient", &Shape::Gradient)
      .Field("Shade", &Shape::Shade)
      .Field("Uv", &Shape::Uv)
      .Field("Slot", &Shape::Slot)
      .Field("Copies", &Shape::Copies)
      .Field("Step", &Shape::Step)
      .Field("Turn", &Shape::Turn)
      .Field("MirrorX", &Shape::MirrorX)
      .Field("MirrorY", &Shape::MirrorY);
}

}  // namespace pulselane
