/*
 * Turns an image's settings into quads for a Painter. Paint settles the area, then builds a three
 * by three grid of positions with matching texture coordinates, either from the sprite's borders
 * or from a cached disc whose quarters serve as round corners. The fill method decides how that
 * grid is emitted: patch by patch, clipped to a rectangle, or as a fan around the centre that uses
 * just the outermost lines.
 */
#include "engine/ui/graphics/Image.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>

#include "base/Global.h"
#include "base/reflection/TypeBuilder.h"
#include "engine/render/pictures/Sprite.h"

namespace pulselane {
namespace {

constexpr float kFullTurn = 2 * std::numbers::pi_v<float>;
// Caps a disc at 512 by 512 texels; corners that are larger on the screen stretch it.
constexpr int kLargestDiscRadius = 256;

/// A picture laid over a rectangle as a grid of three by three patches. Each array holds the grid's lines, from the
/// bottom left to the top right.
struct Patches {
  // Null for a plain colour. Not owned: it belongs to the sprite or to the cache of discs.
  const Texture* Picture = nullptr;
  std::array<Vector2, 4> Positions;
  std::array<Vector2, 4> Uvs;
};

// A rectangle from 0 to 100 with margins of 20 gets lines at 0, 20, 80 and 100. Without margins
// the lines coincide in pairs, so that just the middle patch has an area.
std::array<Vector2, 4> GridLines(const Rect& rect, Vector2 lowMargin = {}, Vector2 highMargin = {}) {
  return {rect.Min(), rect.Min() + lowMargin, rect.Max() - highMargin, rect.Max()};
}

/// An antialiased white disc. Each radius on the screen has its own, so that corners are never minified.
const Texture& Disc(int radius) {
  // A new radius gets an empty entry, which is filled below. Entries of a map stay in place, so
  // returned references survive later insertions.
  auto& disc = Global<std::map<int, std::unique_ptr<Texture>>, Image>::Get()[radius];
  if (!disc) {
    const int side = 2 * radius;
    std::vector<Color32> pixels;
    for (int texel = 0; texel < side * side; ++texel) {
      // Measures from the texel's centre. With a radius of 2, the first texel is 2.12 away from
      // the middle and gets an alpha of 2 - 2.12 + 0.5 = 0.38.
      const float distance = glm::length(Vector2(texel % side, texel / side) + 0.5f - static_cast<float>(radius));
      pixels.push_back(ToColor32(Color::White().WithAlpha(static_cast<float>(radius) - distance + 0.5f)));
    }
    disc = std::make_unique<Texture>(side, side, std::move(pixels));
  }
  return *disc;
}

Patches RoundedPatches(const Rect& rect, float cornerRadius) {
  // Opposite corners must not overlap: a radius of 20 in a rectangle of 100 by 30 becomes 15.
  const float radius = std::min({cornerRadius, rect.width / 2, rect.height / 2});
  if (radius <= 0) return {nullptr, GridLines(rect), {}};
  // A tiny radius can round to 0 pixels, which would ask for an empty texture.
  const int pixels = std::clamp(static_cast<int>(std::lround(radius * UiScale())), 1, kLargestDiscRadius);
  // Both inner texture lines lie at 0.5, so each corner patch shows a quarter of the disc and the
  // patches between stretch its middle.
  return {&Disc(pixels), GridLines(rect, Vector2(radius), Vector2(radius)),
          GridLines({0, 0, 1, 1}, Vector2(0.5f), Vector2(0.5f))};
}

// Borders that do not fit shrink alike on both axes, so that round corners stay round.
Patches SpritePatches(const Rect& rect, const Sprite& sprite, float borderScale) {
  const RectOffset& border = sprite.Border();
  const Vector2 low(border.left, border.bottom), high(border.right, border.top);
  // The lower bound of 1 avoids a division by zero for a sprite without borders. Two borders of 20
  // in a width of 30 leave room for a scale of 0.75, or 15 units each.
  const Vector2 room = rect.Size() / glm::max(low + high, Vector2(1));
  const float scale = std::min({borderScale, room.x, room.y});
  const Texture& texture = *sprite.GetTexture();
  // The texture margins are not scaled: shrunken borders still show all their texels.
  return {&texture, GridLines(rect, low * scale, high * scale),
          GridLines(sprite.Uv(), low / texture.Size(), high / texture.Size())};
}

Rect FittedInto(const Rect& rect, Vector2 aspect) {
  // A sprite of 50 by 50 in 200 by 100 could grow 4 or 2 times; the smaller factor gives 100 by
  // 100, so 50 units go from the left and the right.
  const Vector2 scales = rect.Size() / aspect;
  return Grown(rect, (aspect * std::min(scales.x, scales.y) - rect.Size()) / 2.f);
}

Rect FilledPart(const Rect& rect, FillMethod method, float amount) {
  const Vector2 size = rect.Size() * amount;
  switch (method) {
    case FillMethod::Rightward: return {rect.x, rect.y, size.x, rect.height};
    case FillMethod::Leftward: return {rect.Max().x - size.x, rect.y, size.x, rect.height};
    case FillMethod::Upward: return {rect.x, rect.y, rect.width, size.y};
    case FillMethod::Downward: return {rect.x, rect.Max().y - size.y, rect.width, size.y};
    default: return rect;
  }
}

void PaintPatches(Painter& painter, const Patches& patches, const Rect& shown, Color color) {
  const auto patchOf = [](const std::array<Vector2, 4>& lines, int column, int row) {
    return Rect::FromCorners({lines[column].x, lines[row].y}, {lines[column + 1].x, lines[row + 1].y});
  };
  for (int index = 0; index < 9; ++index) {
    const Rect patch = patchOf(patches.Positions, index % 3, index / 3);
    const Rect part = Intersection(patch, shown);
    // Also skips patches without an area, by whose size uvAt would divide.
    if (part.width <= 0 || part.height <= 0) continue;
    const Rect uv = patchOf(patches.Uvs, index % 3, index / 3);
    // Cuts the picture along with the patch instead of squeezing it: the first 10 units of a patch
    // 40 wide show a quarter of its texture range.
    const auto uvAt = [&](Vector2 point) { return uv.Min() + uv.Size() * (point - patch.Min()) / patch.Size(); };
    painter.AddRect(part, color, patches.Picture, Rect::FromCorners(uvAt(part.Min()), uvAt(part.Max())));
  }
}

// A fan of triangles from the centre, each spanning at most the eighth of a turn between a side's middle and a corner.
void PaintSector(Painter& painter, const Patches& patches, float turns, bool clockwise, Color color) {
  const auto cornerAt = [&](Vector2 share) {
    return Painter::Corner{glm::mix(patches.Positions.front(), patches.Positions.back(), share),
                           glm::mix(patches.Uvs.front(), patches.Uvs.back(), share)};
  };
  const auto rimAt = [&](float turn) {
    const Vector2 direction(std::sin(turn * kFullTurn) * (clockwise ? 1.f : -1.f), std::cos(turn * kFullTurn));
    // Dividing by the larger component moves the point from a circle out to the rectangle's rim.
    // An eighth of a turn clockwise gives a direction of (1, 1), the top right corner.
    return cornerAt(0.5f + 0.5f * direction / std::max(std::abs(direction.x), std::abs(direction.y)));
  };
  // Steps of an eighth meet every corner exactly. An amount of 0.3 is drawn up to 0.125, 0.25 and
  // 0.3.
  for (float from = 0; from < turns; from += 0.125f) {
    const Painter::Corner end = rimAt(std::min(from + 0.125f, turns));
    // The last two corners coincide, which makes the quad a triangle.
    painter.AddQuad({cornerAt(Vector2(0.5f)), rimAt(from), end, end}, color, patches.Picture);
  }
}

}  // namespace

void Image::Describe(TypeBuilder<Image>& type) {
  // FillAmount goes through its setter, so values that arrive by reflection are clamped too.
  type.Base<Graphic>()
      .Field("Sprite", &Image::sprite_)
      .Field("Fill", &Image::Fill)
      .Property("FillAmount", &Image::FillAmount, &Image::SetFillAmount)
      .Field("CornerRadius", &Image::CornerRadius)
      .Field("BorderScale", &Image::BorderScale)
      .Field("PreserveAspect", &Image::PreserveAspect);
}

void Image::Paint(Painter& painter, const Rect& rect) const {
  const Rect area = sprite_ && PreserveAspect ? FittedInto(rect, sprite_->GetRect().Size()) : rect;
  const Patches patches = sprite_ ? SpritePatches(area, *sprite_, BorderScale) : RoundedPatches(area, CornerRadius);
  if (Fill == FillMethod::Clockwise || Fill == FillMethod::Anticlockwise) {
    PaintSector(painter, patches, fillAmount_, Fill == FillMethod::Clockwise, GetColor());
  } else {
    PaintPatches(painter, patches, FilledPart(area, Fill, fillAmount_), GetColor());
  }
}

}  // namespace pulselane
