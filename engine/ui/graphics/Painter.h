#pragma once

#include <array>

#include "engine/ui/Geometry.h"

namespace pulselane {

class DrawList;
class Material;
class Texture;
struct Glyph;

/// A tint that changes across a graphic, from its top to its bottom or from its left to its right.
struct Gradient {
  static void Describe(TypeBuilder<Gradient>& type);

  Color From = Color::White();
  Color To = Color::White();
  Axis Direction = Axis::Vertical;
};

/// Adds shapes that are given in a graphic's own space to the frame's draw list.
class Painter {
 public:
  /// A corner of a shape.
  struct Corner {
    Vector2 Position;
    Vector2 Uv;
  };

  Painter(DrawList& list, const PlaneMap& toScreen, Color tint, const Material* material = nullptr)
      : list_(list), toScreen_(toScreen), tint_(tint), material_(material) {}

  void SetGradient(const Gradient& gradient, const Rect& area);

  void AddQuad(const std::array<Corner, 4>& corners, Color color, const Texture* texture = nullptr);
  void AddRect(const Rect& rect, Color color, const Texture* texture = nullptr, const Rect& uv = {0, 0, 1, 1});
  /// `pixelSize` is the size of one of the glyph's pixels in the graphic's space.
  void AddGlyph(const Glyph& glyph, Vector2 pen, float pixelSize, Color color);

  /// The nearest point that falls between pixels of the screen, where text is sharpest.
  Vector2 Snap(Vector2 point) const;

 private:
  Color GradientAt(Vector2 point) const;

  DrawList& list_;
  PlaneMap toScreen_;
  Color tint_;
  const Material* material_;
  const Gradient* gradient_ = nullptr;
  Rect gradientArea_;
};

}  // namespace pulselane
