#pragma once

#include <optional>
#include <span>
#include <vector>

#include "base/math/Math.h"

namespace pulselane {

class Material;
class Texture;

/// A corner of a flat shape on the screen.
struct DrawVertex {
  Vector2 Position;  ///< Screen pixels, origin bottom left.
  Vector2 Uv;        ///< Outside 0..1 the texture repeats.
  Color Tint{1, 1, 1, 1};
};

/// The flat shapes drawn over the scene in one frame, back to front, already clipped. Neither clipping nor a change
/// between small textures costs a draw call. Textures and materials may be null, and must outlive the frame's drawing.
class DrawList {
 public:
  /// Consecutive quads that look alike.
  struct Run {
    const Texture* Picture;
    const Material* Look;
    std::size_t VertexCount;
  };

  /// Confines what is added from now on to a rectangle of the screen; none lifts the limit.
  void SetClip(std::optional<Rect> clip) { clip_ = clip; }

  /// Four corners for each convex quad, in order around it. A triangle repeats its last corner.
  void AddQuads(std::span<const DrawVertex> corners, const Texture* texture = nullptr,
                const Material* material = nullptr);
  void AddRect(const Rect& rect, Color tint, const Texture* texture = nullptr, const Rect& uv = {0, 0, 1, 1},
               const Material* material = nullptr);
  void Clear();

  std::span<const DrawVertex> Vertices() const { return vertices_; }
  std::span<const Run> Runs() const { return runs_; }

 private:
  void AddClipped(std::span<const DrawVertex, 4> quad);

  std::optional<Rect> clip_;
  std::vector<DrawVertex> vertices_;
  std::vector<Run> runs_;
};

}  // namespace pulselane
