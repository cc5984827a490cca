#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "base/math/Math.h"

namespace pulselane {

struct Shape;

/// Shapes merged into triangles and lines, in their object's space.
struct Mesh {
  /// A corner of triangles, or a point of a line.
  struct Vertex {
    Vector3 Position;
    Vector2 Uv;
    Vector4 Tint;
    float Shadow = 0;  ///< How far it is lit by the ambient light alone.
  };
  /// Three corners, by their index in `Vertices`.
  struct Triangle {
    std::array<std::uint32_t, 3> Corners;
    bool OneSided;  ///< Seen only from where its corners run anticlockwise.
  };
  /// A line keeps its width from wherever it is seen, so it gets its triangles only when it is drawn.
  struct Line {
    std::vector<Vertex> Points;
    bool Closed;
    float Width;
    float Glow;
    float GlowStrength;
  };

  /// Merges the shapes of one material slot. Throws ArgumentError for a shape that cannot be built.
  static Mesh Build(std::span<const Shape> shapes, int slot);

  std::vector<Vertex> Vertices;
  std::vector<Triangle> Triangles;
  std::vector<Line> Lines;
  /// Holds the lines' halos too.
  Bounds Extent;
  bool RepeatsTexture = false;
};

}  // namespace pulselane
