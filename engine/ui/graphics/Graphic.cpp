/*
 * Draws a graphic by joining its own look with the canvas state: tints multiply, and the canvas
 * effect applies after the rectangle's transform to the screen. Paint then supplies the shape in
 * the rectangle's own space.
 */
#include "engine/ui/graphics/Graphic.h"

#include "base/reflection/TypeBuilder.h"
#include "engine/render/DrawList.h"
#include "engine/render/Material.h"

namespace pulselane {

void Graphic::Describe(TypeBuilder<Graphic>& type) {
  type.Base<Component>()
      .Field("Color", &Graphic::color_)
      .Field("Gradient", &Graphic::gradient_)
      .Field("Material", &Graphic::material_)
      .Field("CatchesPointer", &Graphic::catchesPointer_);
}

void Graphic::Draw(DrawList& list, const CanvasState& state) const {
  const Color tint = state.Tint * renderTint_;
  // Either alpha at zero is enough to skip the drawing.
  if (tint.a * color_.a <= 0) return;
  const RectTransform& rect = RectOf(*this);
  Painter painter(list, state.Effect.After(ToScreen(rect)), tint, material_.get());
  painter.SetGradient(gradient_, rect.GetRect());
  list.SetClip(state.Clip);
  Paint(painter, rect.GetRect());
}

}  // namespace pulselane
