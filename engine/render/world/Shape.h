#pragma once

#include <vector>

#include "base/math/Math.h"

namespace pulselane {

/// The geometry of a `Shape`.
enum class ShapeKind {
  Quad,
  Disc,
  Polygon,  ///< Closed, through Points. Filled, it must be visible in full from their average.
  Line,     ///< Open, through Points.
  Box,
  Sphere,
};

/// The way a shape's colour runs from Color to EndColor, in the shape's own space.
enum class GradientAxis { None, X, Y, Z, Radial };

/// One part of a mesh, as a template describes it. Flat kinds lie in the xy plane. See docs/rendering.md.
struct Shape {
  static void Describe(TypeBuilder<Shape>& type);

  ShapeKind Kind = ShapeKind::Quad;
  Vector3 Position;
  Quaternion Rotation;
  Vector3 Size{1};
  std::vector<Vector3> Points;
  int Sides = 32;
  float CornerRadius = 0;

  /// The share of a filled flat shape that is left out in the middle.
  float Hole = 0;
  /// The width of a band around a filled flat shape and inside its hole, in which it fades out.
  float Feather = 0;
  /// Above zero, the edges are drawn as lines of this width, and nothing is filled.
  float LineWidth = 0;
  /// How far a line's halo reaches on each side, and how bright it is where it starts.
  float Glow = 0;
  float GlowStrength = 0.6f;

  pulselane::Color Color{1, 1, 1, 1};
  pulselane::Color EndColor{1, 1, 1, 0};
  GradientAxis Gradient = GradientAxis::None;
  /// How much of its colour a solid loses to the ambient light where it faces away from the light.
  float Shade = 0;
  Rect Uv{0, 0, 1, 1};
  /// Which of the renderer's materials it is drawn with.
  int Slot = 0;

  /// Each copy is moved by Step and turned by Turn degrees about the object's z axis, from the one before.
  int Copies = 1;
  Vector3 Step;
  float Turn = 0;
  bool MirrorX = false;
  bool MirrorY = false;
};

}  // namespace pulselane
