#pragma once

#include <limits>
#include <memory>
#include <span>
#include <vector>

#include "base/math/Math.h"
#include "engine/render/gl/Batcher.h"
#include "engine/render/world/Mesh.h"

namespace pulselane {

class Camera;
class Material;
class Texture;

/// A square in the world that faces the camera.
struct Billboard {
  Vector3 Position;
  float Size;
  float Angle;  ///< In radians.
  Color Tint;
  /// Unless it is zero, the square points its x axis this way and is this much longer.
  Vector3 Streak;
};

/// Turns what a camera sees into triangles: culls, sorts, projects, and gives lines their width.
class ScenePainter {
 public:
  explicit ScenePainter(Batcher& batcher);

  /// Has every shown Drawable add itself, then paints opaque things from near to far and the rest from far to near.
  void Paint(const Camera& camera, Color ambientLight);

  /// What is added must stay as it is until Paint returns.
  void Add(const Mesh& mesh, const Matrix4& toWorld, const Material& material);
  /// They are sorted as one, at `origin`. Without a texture they are soft dots.
  void Add(std::span<const Billboard> billboards, Vector3 origin, const Material& material);

 private:
  enum class Part { Triangles, Lines, Billboards };

  static constexpr float kAnyRoom = std::numeric_limits<float>::infinity();

  struct Item {
    Part Kind;
    const Material* Look;
    float Distance;
    const Mesh* Shapes = nullptr;
    Matrix4 ToClip;
    float Facing = 1;
    float LineScale = 1;
    std::span<const Billboard> Billboards;
    std::size_t Sequence = 0;

    bool IsOpaque() const;
  };

  /// The measures of a line in world units. It reaches `Reach` from its middle, halo included.
  struct Pen {
    float HalfWidth;
    float Reach;
    float GlowStrength;
  };

  /// How a stretch of line ends.
  struct Joint {
    /// From the middle to the left edge, in half widths.
    Vector2 Side;
    /// The pixels that it may reach to each side. Inside a tight bend, more would fold the stretch over.
    float LeftRoom;
    float RightRoom;
  };

  static Joint Join(Vector2 own, Vector2 other, bool otherFollows);

  void Enqueue(Item item);
  void SortQueue();
  void PaintTriangles(const Item& item);
  void PaintBillboards(const Item& item);
  void PaintLines(const Item& item);
  void PaintPath(bool closed, const Pen& pen);
  void PaintSegment(const BatchVertex& from, const BatchVertex& to, const Joint& start, const Joint& end,
                    const Pen& pen);
  void PaintCap(const BatchVertex& end, Vector2 outward, const Pen& pen);
  void EndPiece(const Item& item, Batcher::Style style, bool hasLines);

  BatchVertex Shade(Vector4 clip, Vector4 color, const Material& material) const;
  BatchVertex BesideLine(BatchVertex middle, Vector2 side, float across, const Pen& pen, float room = kAnyRoom) const;
  Vector2 ScreenTravel(const Vector4& from, const Vector4& to) const;

  Batcher& batcher_;
  std::shared_ptr<Texture> softDot_;

  const Camera* camera_ = nullptr;
  Matrix4 worldToClip_;
  Vector2 screenSize_;
  float focalLength_ = 1;
  /// How far a world unit across the view moves a point in clip space.
  Vector2 lens_;
  Vector4 ambient_;
  bool anyOpaque_ = false;

  std::vector<Item> queue_;
  std::vector<const Item*> order_;
  std::vector<BatchVertex> path_;
};

}  // namespace pulselane
