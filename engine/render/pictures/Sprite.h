#pragma once

#include <memory>
#include <string_view>

#include "base/math/Math.h"
#include "engine/assets/Asset.h"
#include "engine/render/pictures/Texture.h"

namespace pulselane {

/// A rectangle of a texture, as an image shows it. One texel is one UI unit.
class Sprite : public Asset {
 public:
  /// The whole texture.
  explicit Sprite(const std::shared_ptr<Texture>& texture, RectOffset border = {});
  Sprite(std::shared_ptr<Texture> texture, Rect rect, Vector2 pivot = {0.5f, 0.5f}, RectOffset border = {});

  /// Reads a picture file's bytes. An SVG gives its nine-slice border on the root element, as `data-border="all"` or
  /// `data-border="left right top bottom"`.
  static std::shared_ptr<Sprite> Decode(std::string_view bytes);
  static void Describe(TypeBuilder<Sprite>& type);

  const std::shared_ptr<Texture>& GetTexture() const { return texture_; }
  /// In texels.
  const Rect& GetRect() const { return rect_; }
  /// The same rectangle in texture coordinates.
  Rect Uv() const;
  Vector2 Pivot() const { return pivot_; }
  /// The margins, in texels, that keep their size when the sprite is nine-sliced.
  const RectOffset& Border() const { return border_; }

 private:
  std::shared_ptr<Texture> texture_;
  Rect rect_;
  Vector2 pivot_;
  RectOffset border_;
};

}  // namespace pulselane
