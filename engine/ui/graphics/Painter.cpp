/*
 * Turns shapes in a graphic's space into tinted vertices on the screen. Rectangles and glyphs all
 * end in AddQuad, which maps the corners and multiplies the colours. A gradient affects the shapes
 * that are added after it is set.
 */
#include "engine/ui/graphics/Painter.h"

#include "base/reflection/TypeBuilder.h"
#include "engine/render/DrawList.h"
#include "engine/render/pictures/Font.h"

namespace pulselane {

void Gradient::Describe(TypeBuilder<Gradient>& type) {
  type.Field("From", &Gradient::From).Field("To", &Gradient::To).Field("Direction", &Gradient::Direction);
}

void Painter::SetGradient(const Gradient& gradient, const Rect& area) {
  const bool plain = gradient.From == Color::White() && gradient.To == Color::White();
  // Keeps a pointer, so the gradient must outlive the calls that add shapes.
  gradient_ = plain ? nullptr : &gradient;
  gradientArea_ = area;
}

void Painter::AddQuad(const std::array<Corner, 4>& corners, Color color, const Texture* texture) {
  const Color tint = color * tint_;
  std::array<DrawVertex, 4> vertices;
  for (std::size_t i = 0; i < corners.size(); ++i) {
    const auto& [position, uv] = corners[i];
    vertices[i] = {toScreen_(position), uv, gradient_ ? tint * GradientAt(position) : tint};
  }
  list_.AddQuads(vertices, texture, material_);
}

void Painter::AddRect(const Rect& rect, Color color, const Texture* texture, const Rect& uv) {
  // Written as a negation so that sizes that are not numbers are rejected too.
  if (!(rect.width > 0 && rect.height > 0)) return;
  const Vector2 min = rect.Min(), max = rect.Max(), uvMin = uv.Min(), uvMax = uv.Max();
  AddQuad({{{min, uvMin}, {{max.x, min.y}, {uvMax.x, uvMin.y}}, {max, uvMax}, {{min.x, max.y}, {uvMin.x, uvMax.y}}}},
          color, texture);
}

void Painter::AddGlyph(const Glyph& glyph, Vector2 pen, float pixelSize, Color color) {
  if (!glyph.Image) return;
  AddRect(Rect::FromCorners(pen + glyph.Quad.Min() * pixelSize, pen + glyph.Quad.Max() * pixelSize), color,
          glyph.Image);
}

Vector2 Painter::Snap(Vector2 point) const {
  const Vector2 onScreen = toScreen_(point);
  // Carries the rounding back into the graphic's space, which needs an invertible map. At a scale
  // of 2, 10.6 on the screen rounds to 11 and the point moves by 0.2.
  return point + glm::inverse(toScreen_.Linear) * (glm::round(onScreen) - onScreen);
}

Color Painter::GradientAt(Vector2 point) const {
  const Vector2 share = (point - gradientArea_.Min()) / gradientArea_.Size();
  // The y axis points up, so the share is reversed to start at the top.
  return Lerp(gradient_->From, gradient_->To, gradient_->Direction == Axis::Horizontal ? share.x : 1 - share.y);
}

}  // namespace pulselane
