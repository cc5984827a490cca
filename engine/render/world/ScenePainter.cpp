/*
 * Turns what the shown drawables submit into vertices and triangles for the batcher. Paint first
 * stores the camera's values in members, then the drawables fill the queue through Add, which
 * already culls with those values; only then are pointers into the queue sorted and the items
 * painted one by one. Lines get their width here: PaintPath cuts each stretch at the near plane,
 * Join works out how it meets its neighbours, and BesideLine moves the vertices to the sides.
 * Positions stay in clip space, so w serves as the distance throughout.
 */
#include "engine/render/world/ScenePainter.h"

#include <algorithm>
#include <numbers>
#include <tuple>

#include "engine/host/Application.h"
#include "engine/render/Camera.h"
#include "engine/render/ColorVector.h"
#include "engine/render/Material.h"
#include "engine/render/pictures/Texture.h"
#include "engine/render/world/Drawable.h"

namespace pulselane {
namespace {

constexpr Vector2 kBillboardCorners[] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
constexpr int kCapSteps = 6;
/// A line that reaches fewer pixels than this looks the same without round ends.
constexpr float kSmallestCap = 2;

std::shared_ptr<Texture> MakeSoftDot() {
  constexpr int kSide = 64;
  std::vector<Color32> pixels;
  for (int y = 0; y < kSide; ++y) {
    for (int x = 0; x < kSide; ++x) {
      const Vector2 fromCentre = Vector2(x, y) * 2.0f / (kSide - 1.0f) - 1.0f;
      // The light falls from almost 1 in the middle to 0 on the inscribed circle, and the clamp
      // keeps the corners at 0. Halfway out, 1 - 0.25 = 0.75 is cubed to about 0.42.
      const float light = Clamp01(1 - glm::dot(fromCentre, fromCentre));
      pixels.push_back(ToColor32({1, 1, 1, light * light * light}));
    }
  }
  return std::make_shared<Texture>(kSide, kSide, std::move(pixels));
}

bool IsInvisible(const Material& material) {
  // Opaque materials are drawn whatever their alpha, because Shade forces it to 1. The others drop
  // out below one step of an 8-bit channel.
  return material.Blend != BlendMode::Opaque && material.Tint.a < 1 / 255.f;
}

bool IsOutOfView(const Bounds& box, const Matrix4& toClip) {
  // GLM indexes matrices by column, so the transpose makes `rows[i]` a row. The w row plus or
  // minus the x, y or z row gives the six planes of the view in the mesh's own space, positive on
  // the inside.
  const Matrix4 rows = glm::transpose(toClip);
  for (int axis = 0; axis < 3; ++axis) {
    for (const Vector4& plane : {rows[3] + rows[axis], rows[3] - rows[axis]}) {
      // Half of the box's extent along the plane's normal. The plane need not be normalised, since
      // both terms of the sum share its scale. Only a box that is wholly behind a single plane is
      // dropped, so one beside a corner of the view may stay.
      const float reach = glm::dot(glm::abs(Vector3(plane)), box.size) / 2;
      if (glm::dot(plane, Vector4(box.center, 1)) + reach < 0) return true;
    }
  }
  return false;
}

Vector2 LeftOf(Vector2 direction) { return {-direction.y, direction.x}; }

/// Moves `behind` along the line to `ahead` until it is at the distance `near`.
void CutAtNearPlane(BatchVertex& behind, const BatchVertex& ahead, float near) {
  // With `behind` at w = -1, `ahead` at w = 3 and `near` = 1, t is 2 / 4 and the point moves
  // halfway. The two must lie on different sides of the plane, or the divisor could be zero.
  const float t = (near - behind.Position.w) / (ahead.Position.w - behind.Position.w);
  behind.Position = glm::mix(behind.Position, ahead.Position, t);
  behind.Tint = glm::mix(behind.Tint, ahead.Tint, t);
  behind.Visibility = glm::mix(behind.Visibility, ahead.Visibility, t);
}

}  // namespace

ScenePainter::ScenePainter(Batcher& batcher) : batcher_(batcher), softDot_(MakeSoftDot()) {}

// Lines and billboards count as not opaque even when their material is, so they come after the
// opaque triangles and do not write depth over them.
bool ScenePainter::Item::IsOpaque() const { return Kind == Part::Triangles && Look->Blend == BlendMode::Opaque; }

void ScenePainter::Paint(const Camera& camera, Color ambientLight) {
  camera_ = &camera;
  worldToClip_ = camera.WorldToClip();
  screenSize_ = Application::Get().ScreenSize();
  focalLength_ = camera.FocalLength();
  // At distance w a world unit covers `focalLength_ / w` pixels, and the screen is 2 units wide
  // after the division by w. A focal length of 800 on a width of 1600 pixels gives 1.
  lens_ = 2 * focalLength_ / screenSize_;
  ambient_ = ToVector(ambientLight.WithAlpha(1));

  queue_.clear();
  for (Drawable* drawable : Drawable::Shown()) drawable->Submit(*this);
  SortQueue();
  // Opaque items sort to the front, so the first one tells whether there are any.
  anyOpaque_ = !order_.empty() && order_.front()->IsOpaque();
  for (const Item* item : order_) {
    switch (item->Kind) {
      case Part::Triangles: PaintTriangles(*item); break;
      case Part::Lines: PaintLines(*item); break;
      case Part::Billboards: PaintBillboards(*item); break;
    }
  }
}

void ScenePainter::Add(const Mesh& mesh, const Matrix4& toWorld, const Material& material) {
  if (IsInvisible(material)) return;
  Item item{.Kind = Part::Triangles, .Look = &material, .Shapes = &mesh, .ToClip = worldToClip_ * toWorld};
  if (IsOutOfView(mesh.Extent, item.ToClip)) return;
  item.Distance = (item.ToClip * Vector4(mesh.Extent.center, 1)).w;
  // A negative determinant means that the matrix mirrors the mesh, which reverses the winding of
  // its triangles. The sign tells the batcher which side of the one-sided ones is the front.
  item.Facing = glm::determinant(glm::mat3(toWorld)) < 0 ? -1 : 1;
  // Stretching an object in depth leaves its lines as wide as they were.
  item.LineScale = std::min(glm::length(toWorld[0]), glm::length(toWorld[1]));
  if (!mesh.Triangles.empty()) Enqueue(item);
  // Enqueue takes a copy, so the same item can be changed and queued again for the lines.
  item.Kind = Part::Lines;
  // With a scale of zero the pen's Reach would be zero, and BesideLine divides by it.
  if (!mesh.Lines.empty() && item.LineScale > 0) Enqueue(item);
}

void ScenePainter::Add(std::span<const Billboard> billboards, Vector3 origin, const Material& material) {
  if (billboards.empty() || IsInvisible(material)) return;
  const float distance = (worldToClip_ * Vector4(origin, 1)).w;
  Enqueue({.Kind = Part::Billboards, .Look = &material, .Distance = distance, .Billboards = billboards});
}

void ScenePainter::Enqueue(Item item) {
  // A NaN among the keys would break the ordering that the sort relies on.
  if (!std::isfinite(item.Distance)) return;
  item.Sequence = queue_.size();
  queue_.push_back(item);
}

void ScenePainter::SortQueue() {
  order_.clear();
  // The queue must be complete by now: another push_back could move the items and leave these
  // pointers dangling.
  for (const Item& item : queue_) order_.push_back(&item);
  std::ranges::sort(order_, {}, [](const Item* item) {
    // Distances are rounded, or things in one plane would swap places from frame to frame.
    const float distance = std::floor(item->Distance * 1024 + 0.5f);
    // False sorts before true, so opaque items lead, from near to far and without regard to Order.
    // The rest go by Order first and then, through the minus sign, from far to near. Sequence
    // settles ties, because this sort is not stable: distances of 2.0001 and 2.0002 both round to
    // 2048 and keep the order in which they were added.
    return item->IsOpaque() ? std::tuple(false, 0, distance, item->Sequence)
                            : std::tuple(true, item->Look->Order, -distance, item->Sequence);
  });
}

void ScenePainter::PaintTriangles(const Item& item) {
  const Material& material = *item.Look;
  // Only the fraction matters for a repeating texture: -0.25 becomes 0.75, and an offset of whole
  // numbers becomes 0 and does not by itself ask for repetition.
  const Vector2 offset = glm::fract(material.TextureOffset);
  const bool repeats = item.Shapes->RepeatsTexture || offset != Vector2(0) || LeavesTexture(material.TextureScale);
  const Batcher::Style style = batcher_.StyleOf(&material, material.MainTexture.get(), repeats);

  // The mesh counts its corners from 0, so they are shifted by this index, which must be read
  // before the first vertex is added.
  const std::uint32_t first = batcher_.NextVertex();
  for (const Mesh::Vertex& source : item.Shapes->Vertices) {
    // A Shadow of 0 keeps the colour and 1 multiplies it by the ambient light in full; an ambient
    // of 0.4 with a Shadow of 0.5 gives 0.7. Alpha is unaffected, as `ambient_` has an alpha of 1.
    const Vector4 lit = source.Tint * glm::mix(Vector4(1), ambient_, source.Shadow);
    BatchVertex vertex = Shade(item.ToClip * Vector4(source.Position, 1), lit, material);
    style.Apply(source.Uv * material.TextureScale + offset, vertex);
    batcher_.AddVertex(vertex);
  }
  for (const auto& [corners, oneSided] : item.Shapes->Triangles) {
    batcher_.AddTriangle(first + corners[0], first + corners[1], first + corners[2], oneSided ? item.Facing : 0);
  }
  EndPiece(item, style, false);
}

void ScenePainter::PaintBillboards(const Item& item) {
  const Material& material = *item.Look;
  const Texture* texture = material.MainTexture ? material.MainTexture.get() : softDot_.get();
  const Batcher::Style style = batcher_.StyleOf(&material, texture, false);

  for (const Billboard& billboard : item.Billboards) {
    const Vector4 centre = worldToClip_ * Vector4(billboard.Position, 1);
    if (centre.w < camera_->Near) continue;
    const Vector4 moved = worldToClip_ * Vector4(billboard.Streak, 0);
    // This is how the projected centre shifts when it moves along the streak, including the change
    // of w, brought back to world units across the view. A streak that only leads along the line
    // of sight comes out as zero, and then Angle decides the direction.
    const Vector2 streak = (Vector2(moved) - Vector2(centre) * moved.w / centre.w) / lens_;
    const float stretch = glm::length(streak);
    const Vector2 along =
        stretch > 0 ? streak / stretch : Vector2(std::cos(billboard.Angle), std::sin(billboard.Angle));
    // These are half sides: a Size of 1 with a stretch of 3 gives 2 and 0.5, a rectangle of 4 by
    // 1.
    const Vector2 right = along * (billboard.Size + stretch) / 2.0f, up = LeftOf(along) * billboard.Size / 2.0f;

    const std::uint32_t first = batcher_.NextVertex();
    BatchVertex vertex = Shade(centre, ToVector(billboard.Tint), material);
    for (const Vector2& corner : kBillboardCorners) {
      // Only x and y change, so the corners share the depth and w of the centre, and the later
      // division by w makes the square smaller with distance.
      vertex.Position = centre + Vector4((right * corner.x + up * corner.y) * lens_, 0, 0);
      style.Apply((corner + 1.0f) / 2.0f, vertex);
      batcher_.AddVertex(vertex);
    }
    batcher_.AddQuad(first);
  }
  EndPiece(item, style, false);
}

void ScenePainter::PaintLines(const Item& item) {
  for (const Mesh::Line& line : item.Shapes->Lines) {
    path_.clear();
    for (const Mesh::Vertex& point : line.Points) {
      path_.push_back(Shade(item.ToClip * Vector4(point.Position, 1), point.Tint, *item.Look));
    }
    const float halfWidth = line.Width / 2 * item.LineScale;
    // A Width of 0.2, a Glow of 0.3 and a scale of 2 give a half width of 0.2 and a reach of 0.8.
    PaintPath(line.Closed, {halfWidth, halfWidth + line.Glow * item.LineScale, line.Glow > 0 ? line.GlowStrength : 0});
  }
  EndPiece(item, batcher_.StyleOf(item.Look, nullptr, false), true);
}

void ScenePainter::PaintPath(bool closed, const Pen& pen) {
  const int count = path_.size();
  const float near = camera_->Near;
  // Wraps around at both ends: of 5 points, -1 is the last and 5 is the first. Adding `count`
  // keeps the remainder from being negative.
  const auto point = [&](int index) -> const BatchVertex& { return path_[(index + count) % count]; };
  // Zero where the path has no such stretch in front of the camera.
  const auto travelFrom = [&](int index) {
    const Vector4 &from = point(index).Position, &to = point(index + 1).Position;
    const bool exists = closed || (index >= 0 && index + 1 < count);
    return exists && std::min(from.w, to.w) >= near ? ScreenTravel(from, to) : Vector2();
  };

  for (int index = 0; index < (closed ? count : count - 1); ++index) {
    // These are copies, so a cut at the near plane does not move the point for the neighbouring
    // stretch.
    BatchVertex from = point(index), to = point(index + 1);
    const bool fromIsAhead = from.Position.w >= near, toIsAhead = to.Position.w >= near;
    if (!fromIsAhead && !toIsAhead) continue;
    if (!fromIsAhead) CutAtNearPlane(from, to, near);
    if (!toIsAhead) CutAtNearPlane(to, from, near);

    const Vector2 travel = ScreenTravel(from.Position, to.Position);
    PaintSegment(from, to, Join(travel, travelFrom(index - 1), false), Join(travel, travelFrom(index + 1), true), pen);
    // Only the true ends of an open path get a cap; an end that was cut at the near plane gets
    // none. A path of a single stretch can get both.
    if (!closed && index == 0 && fromIsAhead) PaintCap(from, -glm::normalize(travel), pen);
    if (!closed && index == count - 2 && toIsAhead) PaintCap(to, glm::normalize(travel), pen);
  }
}

ScenePainter::Joint ScenePainter::Join(Vector2 own, Vector2 other, bool otherFollows) {
  // A zero `other` stands for no neighbour. Taking the reverse direction then makes `straightness`
  // 0, which leads to the square end below.
  const Vector2 along = glm::normalize(own), onward = other == Vector2() ? -along : glm::normalize(other);
  const float straightness = 1 + glm::dot(along, onward);
  // A hairpin, or no other stretch, leaves this one square.
  if (straightness <= 0.25f) return {LeftOf(along), kAnyRoom, kAnyRoom};

  // Both stretches at a bend arrive at the same Side, so their edges meet. At a right angle it is
  // about 1.41 long, and the limit above keeps it below 2.83, which is reached at a turn of about
  // 139 degrees.
  Joint joint{LeftOf(along + onward) / straightness, kAnyRoom, kAnyRoom};
  // For each pixel that the inner edge is from the middle, it is this much shorter.
  const float shortening = glm::dot(joint.Side, otherFollows ? -along : along);
  if (shortening == 0) return joint;
  // Each joint may use up half of the shorter stretch, so the joints at its two ends cannot cross.
  // Lengths of 100 and 40 pixels with a shortening of 1 give 20, less the half pixel that
  // BesideLine adds.
  const float room = std::min(glm::length(own), glm::length(other)) / 2 / std::abs(shortening) - 0.5f;
  (shortening > 0 ? joint.LeftRoom : joint.RightRoom) = room;
  return joint;
}

void ScenePainter::PaintSegment(const BatchVertex& from, const BatchVertex& to, const Joint& start, const Joint& end,
                                const Pen& pen) {
  const std::uint32_t first = batcher_.NextVertex();
  // The corners go around the stretch: left and right at the start, then right and left at the
  // end. The choice of diagonal below counts on this order.
  batcher_.AddVertex(BesideLine(from, start.Side, 1, pen, start.LeftRoom));
  batcher_.AddVertex(BesideLine(from, -start.Side, -1, pen, start.RightRoom));
  batcher_.AddVertex(BesideLine(to, -end.Side, -1, pen, end.RightRoom));
  batcher_.AddVertex(BesideLine(to, end.Side, 1, pen, end.LeftRoom));
  // The corner with the least room may be a dent, and only the diagonal through it stays inside.
  const std::uint32_t dent = std::min(start.LeftRoom, end.RightRoom) <= std::min(start.RightRoom, end.LeftRoom) ? 0 : 1;
  batcher_.AddTriangle(first + dent, first + dent + 1, first + dent + 2);
  batcher_.AddTriangle(first + dent, first + dent + 2, first + (dent + 3) % 4);
}

void ScenePainter::PaintCap(const BatchVertex& end, Vector2 outward, const Pen& pen) {
  // The reach in pixels is `pen.Reach * focalLength_ / w`, compared here without dividing.
  if (pen.Reach * focalLength_ < kSmallestCap * end.Position.w) return;
  const std::uint32_t centre = batcher_.NextVertex();
  batcher_.AddVertex(BesideLine(end, {}, 0, pen));
  // The rim is a half circle from the left edge through `outward` to the right edge, seven
  // vertices 30 degrees apart. The first one only starts the fan.
  for (int step = 0; step <= kCapSteps; ++step) {
    const float angle = std::numbers::pi_v<float> * step / kCapSteps;
    batcher_.AddVertex(BesideLine(end, LeftOf(outward) * std::cos(angle) + outward * std::sin(angle), 1, pen));
    if (step > 0) batcher_.AddTriangle(centre, centre + step, centre + step + 1);
  }
}

void ScenePainter::EndPiece(const Item& item, Batcher::Style style, bool hasLines) {
  const bool fogged = item.Look->Fog && camera_->FogEnd > camera_->FogStart;
  if (hasLines || fogged) style.Features |= ShaderFeature::kScenery;
  // Items that are not opaque are hidden behind opaque ones but leave no depth themselves. With
  // nothing opaque in the frame, the depth use that came with the style stays.
  if (anyOpaque_) style.Depth = item.IsOpaque() ? DepthUse::TestAndWrite : DepthUse::Test;
  batcher_.EndPiece(style);
}

BatchVertex ScenePainter::Shade(Vector4 clip, Vector4 color, const Material& material) const {
  color *= ToVector(material.Tint);
  // This must precede the premultiplication, or a translucent tint would darken an opaque thing.
  if (material.Blend == BlendMode::Opaque) color.a = 1;
  BatchVertex vertex{clip, Premultiplied(color, material.Blend == BlendMode::Additive)};
  if (material.Fog && camera_->FogEnd > camera_->FogStart) {
    // With fog from 10 to 50, a point at distance 20 gets 30 / 40 = 0.75. The condition above also
    // keeps the divisor from being zero.
    vertex.Visibility = (camera_->FogEnd - clip.w) / (camera_->FogEnd - camera_->FogStart);
  }
  return vertex;
}

BatchVertex ScenePainter::BesideLine(BatchVertex middle, Vector2 side, float across, const Pen& pen, float room) const {
  // The size of a pixel in world units at this distance: 0.01 for w = 10 and a focal length of
  // 1000.
  const float pixel = middle.Position.w / focalLength_;
  // Only the halo gives way to a lack of room.
  const float extent = std::clamp(room * pixel, pen.HalfWidth, pen.Reach) + pixel / 2;
  middle.Position += Vector4(side * extent * lens_, 0, 0);
  // Measured in units of Reach. `across` is 1 on the left and -1 on the right even where a bend
  // makes `side` longer, so the value still tells the distance from the middle at a right angle to
  // the line.
  middle.Line = {Vector3(across * extent, pen.HalfWidth, pixel) / pen.Reach, pen.GlowStrength};
  return middle;
}

Vector2 ScenePainter::ScreenTravel(const Vector4& from, const Vector4& to) const {
  // Both w must be above zero, which the callers ensure by cutting or testing against the near
  // plane first. The result is never zero, so it can be normalised, and Join can take zero to mean
  // no stretch.
  const Vector2 travel = (Vector2(to) / to.w - Vector2(from) / from.w) * screenSize_ / 2.0f;
  // A line that points straight at the eye is a dot, which its two caps draw whichever way they face.
  return glm::length(travel) > 1e-3f ? travel : Vector2(1, 0);
}

}  // namespace pulselane
