/*
 * Turns shape descriptions into one mesh of triangles and lines. Each shape of the wanted slot is
 * checked first, because the later steps divide and index on the strength of those checks. It is
 * then written once for every copy and mirror image, each with its own placement matrix. The
 * writer works in the shape's own space, where gradients and texture coordinates are measured, and
 * applies the placement as it makes a vertex. The extent is taken last, from everything written.
 */
#include "engine/render/world/Mesh.h"

#include <algorithm>
#include <numbers>

#include <fmt/format.h>
#include <glm/gtc/matrix_transform.hpp>

#include "base/Error.h"
#include "engine/render/ColorVector.h"
#include "engine/render/pictures/Texture.h"
#include "engine/render/world/Shape.h"

namespace pulselane {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr int kMaxSides = 256;
constexpr int kMaxCopies = 1024;
// Anticlockwise from the top right. QuadRim relies on this order to match corner n with the arc
// that starts at n * 90 degrees, and box faces rely on it for their winding. AddCopies reads the
// signs as mirrorings, the first being none.
constexpr Vector2 kSquare[] = {{1, 1}, {-1, 1}, {-1, -1}, {1, -1}};

using Path = std::vector<Vector3>;

Vector2 Towards(float angle) { return {std::cos(angle), std::sin(angle)}; }

// Needs at least one point, as it starts from the first.
Bounds BoundsOf(const Path& points) {
  Vector3 low = points.front(), high = low;
  for (const Vector3& point : points) {
    low = glm::min(low, point);
    high = glm::max(high, point);
  }
  return {(low + high) / 2.0f, high - low};
}

void Check(const Shape& shape) {
  const auto require = [](bool holds, std::string_view need) {
    if (!holds) throw ArgumentError(fmt::format("A shape needs {}.", need));
  };
  require(shape.Sides >= 3 && shape.Sides <= kMaxSides, fmt::format("from 3 to {} Sides", kMaxSides));
  // Mirroring on both axes multiplies this by four, so 1024 copies can mean 4096 written shapes.
  require(shape.Copies >= 1 && shape.Copies <= kMaxCopies, fmt::format("from 1 to {} Copies", kMaxCopies));
  require(shape.Kind != ShapeKind::Polygon || shape.Points.size() >= 3, "three Points to be a polygon");
  require(shape.Kind != ShapeKind::Line || (shape.Points.size() >= 2 && shape.LineWidth > 0),
          "two Points and a LineWidth to be a line");
  require(shape.Kind != ShapeKind::Sphere || shape.LineWidth == 0, "edges to have a LineWidth; a sphere has none");
}

Path QuadRim(Vector2 half, float cornerRadius, int cornerSteps) {
  // No arc may pass the middle of the shorter side, or neighbouring corners would overlap.
  const float radius = std::clamp(cornerRadius, 0.0f, std::min(std::abs(half.x), std::abs(half.y)));
  Path rim;
  for (int corner = 0; corner < 4; ++corner) {
    for (int step = 0; step <= (radius > 0 ? cornerSteps : 0); ++step) {
      const float angle = kPi / 2 * (corner + static_cast<float>(step) / cornerSteps);
      // The arc's centre lies one radius inside the corner. With half (4, 2) and radius 1, the
      // first corner's centre is (3, 1) and its arc runs from (4, 1) to (3, 2).
      rim.emplace_back(kSquare[corner] * (half - radius) + Towards(angle) * radius, 0);
    }
  }
  return rim;
}

/// The points that a flat shape or a line runs through. For a solid, a cut through its middle.
Path RimOf(const Shape& shape) {
  const Vector2 half = Vector2(shape.Size) / 2.0f;
  Path rim;
  if (shape.Kind == ShapeKind::Polygon || shape.Kind == ShapeKind::Line) {
    // Points are scaled by the whole Size, not half of it, so -0.5 to 0.5 spans the shape.
    for (const Vector3& point : shape.Points) rim.push_back(point * shape.Size);
  } else if (shape.Kind == ShapeKind::Disc) {
    for (int i = 0; i < shape.Sides; ++i) rim.emplace_back(Towards(kPi / 2 + 2 * kPi * i / shape.Sides) * half, 0);
  } else {
    rim = QuadRim(half, shape.CornerRadius, std::max(shape.Sides / 4, 1));
  }
  const auto coincide = [](Vector3 a, Vector3 b) { return glm::distance(a, b) < 1e-5f; };
  // Points that coincide would give OutwardAt an edge of no length to normalise. They arise where
  // the radius reaches half a side and one arc ends where the next begins. A line may still end at
  // its starting point.
  rim.erase(std::unique(rim.begin(), rim.end(), coincide), rim.end());
  if (shape.Kind != ShapeKind::Line && rim.size() > 1 && coincide(rim.front(), rim.back())) rim.pop_back();
  return rim;
}

/// Where a corner of the rim goes when both of its edges move one unit away from the centre.
Vector3 OutwardAt(const Path& rim, std::size_t index, Vector3 centre) {
  const Vector3& corner = rim[index];
  const auto normalOfEdgeTo = [&](Vector3 neighbour) {
    const Vector3 along = glm::normalize(neighbour - corner), away = corner - centre;
    // Only the part of the outward direction that is square to the edge remains, so the normal
    // points away from the centre whichever way the rim runs.
    return glm::normalize(away - along * glm::dot(away, along));
  };
  const Vector3 before = normalOfEdgeTo(rim[(index + rim.size() - 1) % rim.size()]);
  const Vector3 after = normalOfEdgeTo(rim[(index + 1) % rim.size()]);
  // At a right angle (1, 0) + (0, 1) is divided by 1, and (1, 1) moves both edges by one. On a
  // straight run the sum 2n is divided by 2. The floor of 0.25 shortens the spike at very sharp
  // corners.
  return (before + after) / std::max(1 + glm::dot(before, after), 0.25f);
}

/// Adds one copy of one shape to a mesh.
class ShapeWriter {
 public:
  ShapeWriter(Mesh& mesh, const Shape& shape, const Matrix4& placement)
      : mesh_(mesh), shape_(shape), placement_(placement), rim_(RimOf(shape)) {
    const bool solid = shape.Kind == ShapeKind::Box || shape.Kind == ShapeKind::Sphere;
    // A box's rim is flat, so its bounds would have no depth; solids take theirs from Size.
    bounds_ = solid ? Bounds{{}, shape.Size} : BoundsOf(rim_);
  }

  void Write() {
    const bool edgesOnly = shape_.LineWidth > 0;
    switch (shape_.Kind) {
      case ShapeKind::Box: return edgesOnly ? WriteBoxEdges() : WriteBox();
      case ShapeKind::Sphere: return WriteSphere();
      // Check demands a LineWidth of every line, so a Line never reaches WriteFill.
      default: return edgesOnly ? WriteLine(rim_, shape_.Kind != ShapeKind::Line) : WriteFill();
    }
  }

 private:
  /// From 0 to 1 across the shape, along each axis.
  Vector3 Within(Vector3 point) const { return (point - bounds_.Min()) / glm::max(bounds_.size, 1e-6f); }

  Vector2 UvAt(Vector2 within) const { return shape_.Uv.Min() + within * shape_.Uv.Size(); }

  Mesh::Vertex VertexAt(Vector3 point, bool onRim = true) const {
    const Vector3 within = Within(point);
    // Indexed by the numeric value of Gradient, so the order here must follow that enum.
    const float shares[] = {0, within.x, within.y, within.z, onRim ? 1.0f : 0.0f};
    const Color color = Lerp(shape_.Color, shape_.EndColor, shares[static_cast<int>(shape_.Gradient)]);
    // Colour and texture use the point before placement, so every copy looks alike. The clamp
    // keeps feather vertices, which lie outside the bounds, on the edge of the Uv rectangle.
    return {placement_ * Vector4(point, 1), UvAt(glm::clamp(Vector2(within), 0.0f, 1.0f)), ToVector(color)};
  }

  std::uint32_t NextVertex() const { return mesh_.Vertices.size(); }

  void WriteLine(const Path& path, bool closed) {
    // A negative glow would shrink the reach that ExtentOf adds around the line.
    Mesh::Line line{{}, closed, shape_.LineWidth, std::max(shape_.Glow, 0.0f), shape_.GlowStrength};
    for (const Vector3& point : path) line.Points.push_back(VertexAt(point));
    mesh_.Lines.push_back(std::move(line));
  }

  void WriteBoxEdges() {
    const Vector3 depth(0, 0, shape_.Size.z / 2);
    for (const Vector3& offset : {depth, -depth}) {
      Path face = rim_;
      for (Vector3& point : face) point += offset;
      WriteLine(face, true);
    }
    // One line through the depth for each rim point; a box with square corners gets four.
    for (const Vector3& point : rim_) WriteLine({point - depth, point + depth}, false);
  }

  void WriteFill() {
    const std::uint32_t count = rim_.size();
    // Merging points that coincide can leave fewer than three, and then nothing is drawn.
    if (count < 3) return;
    Vector3 centre;
    for (const Vector3& point : rim_) centre += point / static_cast<float>(count);

    const std::uint32_t rim = NextVertex();
    for (const Vector3& point : rim_) mesh_.Vertices.push_back(VertexAt(point));
    const std::uint32_t inner = NextVertex();
    if (shape_.Hole > 0) {
      for (const Vector3& point : rim_) mesh_.Vertices.push_back(VertexAt(Lerp(centre, point, shape_.Hole), false));
      JoinRings(inner, rim);
      // A hole's feather fades inwards from the inner ring, separately from the one around the
      // rim.
      WriteFeather(inner, centre, true);
    } else if (shape_.Kind == ShapeKind::Polygon || shape_.Gradient == GradientAxis::Radial) {
      // A radial gradient needs this vertex at share 0, since all rim vertices have share 1. Five
      // rim points give five triangles here, but three in the fan below.
      mesh_.Vertices.push_back(VertexAt(centre, false));
      for (std::uint32_t i = 0; i < count; ++i) AddFlat(inner, rim + i, rim + (i + 1) % count);
    } else {
      for (std::uint32_t i = 2; i < count; ++i) AddFlat(rim, rim + i - 1, rim + i);
    }
    WriteFeather(rim, centre, false);
  }

  void WriteFeather(std::uint32_t edge, Vector3 centre, bool ofHole) {
    if (shape_.Feather <= 0) return;
    const float place = ofHole ? shape_.Hole : 1, width = ofHole ? -shape_.Feather : shape_.Feather;
    const std::uint32_t outer = NextVertex();
    for (std::size_t i = 0; i < rim_.size(); ++i) {
      // The hole's ring is the rim scaled about the centre, so its edges stay parallel and the
      // rim's outward directions serve both; a negative width turns them inwards.
      mesh_.Vertices.push_back(VertexAt(Lerp(centre, rim_[i], place) + OutwardAt(rim_, i, centre) * width, !ofHole));
      mesh_.Vertices.back().Tint.a = 0;
    }
    JoinRings(edge, outer);
  }

  // Both rings must hold one vertex for each rim point, consecutively and in the same order. The
  // last quad wraps round to the first vertex.
  void JoinRings(std::uint32_t inner, std::uint32_t outer) {
    for (std::uint32_t i = 0; i < rim_.size(); ++i) {
      const std::uint32_t next = (i + 1) % rim_.size();
      AddFlat(inner + i, outer + i, outer + next);
      AddFlat(inner + i, outer + next, inner + next);
    }
  }

  void AddFlat(std::uint32_t a, std::uint32_t b, std::uint32_t c) { mesh_.Triangles.push_back({{a, b, c}, false}); }

  void WriteBox() {
    const Vector3 x(1, 0, 0), y(0, 1, 0), z(0, 0, 1);
    // Each face's normal, and its right and up as seen from outside.
    const Vector3 faces[][3] = {{-z, x, y}, {z, -x, y}, {x, z, y}, {-x, -z, y}, {y, x, z}, {-y, x, -z}};
    for (const auto& [normal, right, up] : faces) {
      // Each face gets four vertices of its own, because faces that share a corner differ in
      // shadow and texture coordinates.
      const std::uint32_t first = NextVertex();
      for (const Vector2& corner : kSquare) {
        AddSolidVertex(normal + right * corner.x + up * corner.y, normal, (corner + 1.0f) / 2.0f);
      }
      AddSolidQuad(first, first + 1, first + 2, first + 3);
    }
  }

  void WriteSphere() {
    const std::uint32_t first = NextVertex(), columns = shape_.Sides, rows = std::max(shape_.Sides / 2, 2);
    for (std::uint32_t row = 0; row <= rows; ++row) {
      // The last column lies on the first but has texture x 1 instead of 0, so the seam needs its
      // own vertices. With 8 Sides that makes 9 x 5 = 45.
      for (std::uint32_t column = 0; column <= columns; ++column) {
        const Vector2 within = Vector2(column, row) / Vector2(columns, rows);
        const Vector2 around = Towards(2 * kPi * within.x + kPi / 2), up = Towards(kPi * (within.y - 0.5f));
        const Vector3 normal(around.x * up.x, up.y, around.y * up.x);
        AddSolidVertex(normal, normal, within);
        const std::uint32_t corner = first + row * (columns + 1) + column;
        // A quad is added once its last corner exists. With 8 columns, the vertex at offset 10
        // joins 9, 0 and 1: its left neighbour and the two below them in the previous row.
        if (row > 0 && column > 0) AddSolidQuad(corner, corner - 1, corner - columns - 2, corner - columns - 1);
      }
    }
  }

  /// `point` is on a solid that reaches from -1 to 1.
  void AddSolidVertex(Vector3 point, Vector3 normal, Vector2 within) {
    const Vector3 towardsLight = glm::normalize(Vector3(-0.35f, 0.7f, -0.6f));
    Mesh::Vertex vertex = VertexAt(point * shape_.Size / 2.0f);
    vertex.Uv = UvAt(within);
    // Facing the light gives 0, facing away gives the full Shade, and sideways gives half. The
    // normal is turned with the placement, so the light keeps its direction while copies turn.
    // Placements only move, rotate and mirror, so the normal keeps its length.
    vertex.Shadow = shape_.Shade * (1 - glm::dot(glm::mat3(placement_) * normal, towardsLight)) / 2;
    mesh_.Vertices.push_back(vertex);
  }

  /// The corners run anticlockwise as seen from outside, before any mirroring.
  void AddSolidQuad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
    // A single mirroring reverses the winding, and these one-sided triangles would then be seen
    // only from inside. Mirroring on both axes leaves the determinant positive and needs no swap.
    if (glm::determinant(glm::mat3(placement_)) < 0) std::swap(b, d);
    mesh_.Triangles.push_back({{a, b, c}, true});
    mesh_.Triangles.push_back({{a, c, d}, true});
  }

  Mesh& mesh_;
  const Shape& shape_;
  const Matrix4 placement_;
  const Path rim_;
  Bounds bounds_;
};

void AddCopies(Mesh& mesh, const Shape& shape) {
  const Matrix4 own = glm::translate(Matrix4(), shape.Position) * glm::mat4_cast(shape.Rotation);
  for (int copy = 0; copy < shape.Copies; ++copy) {
    const Matrix4 moved = glm::translate(Matrix4(), shape.Step * static_cast<float>(copy));
    // The rightmost matrix acts first: own placement, then the turn about the object's origin,
    // then the step. A shape at (2, 0, 0) with Turn 90 and Step (1, 0, 0) has its second copy at
    // (1, 2, 0).
    const Matrix4 placed = glm::rotate(moved, glm::radians(shape.Turn * copy), {0, 0, 1}) * own;
    for (const Vector2& mirror : kSquare) {
      // The image with both signs negative needs both flags, so setting both gives four images and
      // setting one gives two.
      if ((mirror.x < 0 && !shape.MirrorX) || (mirror.y < 0 && !shape.MirrorY)) continue;
      ShapeWriter(mesh, shape, glm::scale(Matrix4(), Vector3(mirror, 1)) * placed).Write();
    }
  }
}

Bounds ExtentOf(const Mesh& mesh) {
  Path points;
  for (const Mesh::Vertex& vertex : mesh.Vertices) points.push_back(vertex.Position);
  for (const Mesh::Line& line : mesh.Lines) {
    // A line has no triangles yet, so its points are widened on every axis. Width 0.2 and Glow 0.5
    // reach 0.6.
    const float reach = line.Width / 2 + line.Glow;
    for (const Mesh::Vertex& point : line.Points)
      points.insert(points.end(), {point.Position - reach, point.Position + reach});
  }
  return points.empty() ? Bounds{} : BoundsOf(points);
}

}  // namespace

Mesh Mesh::Build(std::span<const Shape> shapes, int slot) {
  Mesh mesh;
  for (const Shape& shape : shapes) {
    // Shapes of other slots are skipped before the check, so a bad one throws only when its own
    // slot is built.
    if (shape.Slot != slot) continue;
    Check(shape);
    AddCopies(mesh, shape);
    // Testing two corners is enough, because UvAt only gets shares from 0 to 1 and stays between
    // them.
    mesh.RepeatsTexture |= LeavesTexture(shape.Uv.Min()) || LeavesTexture(shape.Uv.Max());
  }
  mesh.Extent = ExtentOf(mesh);
  return mesh;
}

}  // namespace pulselane
