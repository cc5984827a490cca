/*
 * Collects quads in one vertex array and describes it by runs, each holding the look and the
 * number of its vertices. Runs carry no start index: a reader walks both in step, so the counts
 * must add up to the size of the array. Clipping happens as quads are added, which is why a later
 * SetClip() leaves earlier shapes alone.
 */
#include "engine/render/DrawList.h"

#include <algorithm>
#include <array>

#include "base/Error.h"

namespace pulselane {
namespace {

/// What is left of a quad after some cuts.
struct Outline {
  // A cut adds one corner to a convex outline, and at worst half as many again to a folded one.
  std::array<DrawVertex, 20> Corners;
  std::size_t Count = 0;

  /// The part where `side * (position[axis] - limit)` is not negative.
  Outline Cut(int axis, float side, float limit) const {
    Outline kept;
    for (std::size_t i = 0; i < Count; ++i) {
      const DrawVertex& from = Corners[i];
      const DrawVertex& to = Corners[(i + 1) % Count];
      const float fromDepth = side * (from.Position[axis] - limit);
      const float toDepth = side * (to.Position[axis] - limit);
      // A corner exactly on the limit is kept here, and its zero product below adds no second
      // copy.
      if (fromDepth >= 0) kept.Corners[kept.Count++] = from;
      if (fromDepth * toDepth < 0) {
        // From x = 10 to x = 30 with a limit of 15 the depths are -5 and 15, so t = -5 / -20 =
        // 0.25, which is x = 15.
        const float t = fromDepth / (fromDepth - toDepth);
        kept.Corners[kept.Count++] = {glm::mix(from.Position, to.Position, t), glm::mix(from.Uv, to.Uv, t),
                                      Lerp(from.Tint, to.Tint, t)};
      }
    }
    return kept;
  }
};

}  // namespace

void DrawList::AddQuads(std::span<const DrawVertex> corners, const Texture* texture, const Material* material) {
  if (corners.size() % 4 != 0) throw ArgumentError("Each quad takes four corners.");
  const std::size_t before = vertices_.size();
  if (clip_) {
    for (std::size_t i = 0; i < corners.size(); i += 4) AddClipped(corners.subspan(i).first<4>());
  } else {
    vertices_.insert(vertices_.end(), corners.begin(), corners.end());
  }
  // Quads clipped away entirely leave no empty run.
  if (vertices_.size() > before) runs_.push_back({texture, material, vertices_.size() - before});
}

void DrawList::AddRect(const Rect& rect, Color tint, const Texture* texture, const Rect& uv, const Material* material) {
  const DrawVertex corners[] = {{rect.Min(), uv.Min(), tint},
                                {{rect.Max().x, rect.y}, {uv.Max().x, uv.y}, tint},
                                {rect.Max(), uv.Max(), tint},
                                {{rect.x, rect.Max().y}, {uv.x, uv.Max().y}, tint}};
  AddQuads(corners, texture, material);
}

void DrawList::Clear() {
  clip_.reset();
  vertices_.clear();
  runs_.clear();
}

void DrawList::AddClipped(std::span<const DrawVertex, 4> quad) {
  Vector2 low = quad[0].Position, high = low;
  for (const DrawVertex& corner : quad) {
    low = glm::min(low, corner.Position);
    high = glm::max(high, corner.Position);
  }
  const Vector2 min = clip_->Min(), max = clip_->Max();
  // A quad that merely touches the edge covers no area and is dropped.
  if (high.x <= min.x || high.y <= min.y || low.x >= max.x || low.y >= max.y) return;
  if (low.x >= min.x && low.y >= min.y && high.x <= max.x && high.y <= max.y) {
    vertices_.insert(vertices_.end(), quad.begin(), quad.end());
    return;
  }

  const Outline whole{{quad[0], quad[1], quad[2], quad[3]}, 4};
  const auto [corners, count] = whole.Cut(0, 1, min.x).Cut(0, -1, max.x).Cut(1, 1, min.y).Cut(1, -1, max.y);
  // Fans the outline out from corner 0, two triangles to a quad. Five corners give 0 1 2 3 and 0 3
  // 4 4, the last a triangle with its end repeated; fewer than three give nothing.
  for (std::size_t i = 1; i + 1 < count; i += 2) {
    vertices_.insert(vertices_.end(), {corners[0], corners[i], corners[i + 1], corners[std::min(i + 2, count - 1)]});
  }
}

}  // namespace pulselane
