/*
 * Makes sprites from textures or straight from picture files. Decoding builds the texture first,
 * because the border written in an SVG root can only be checked against the real picture size. A
 * sprite never has a null texture, which lets the coordinate conversion divide by its size without
 * asking.
 */
#include "engine/render/pictures/Sprite.h"

#include <fmt/format.h>

#include "base/Error.h"
#include "base/reflection/TypeBuilder.h"
#include "base/text/Numbers.h"
#include "base/text/Strings.h"
#include "engine/render/pictures/PictureHeader.h"

namespace pulselane {
namespace {

// This runs while the delegating constructor's arguments are evaluated, before the other
// constructor can make its own null check, so it needs one too.
Rect WholeOf(const std::shared_ptr<Texture>& texture) {
  if (!texture) throw ArgumentNullError("texture");
  return {0, 0, texture->Size().x, texture->Size().y};
}

RectOffset ParseBorder(std::string_view text, const Texture& texture) {
  std::vector<int> sides;
  for (const std::string& word : Split(text, ' ', EmptyPieces::Drop)) {
    // A word that does not parse becomes 4097, more than any side CheckSize admits, so the fit
    // test below refuses it too.
    sides.push_back(TryParseNumber<std::uint16_t>(word).value_or(Texture::kMaxSide + 1));
  }
  // A single "8" stands for 8 on all four sides, and so needs a picture of at least 16 x 16.
  if (sides.size() == 1) sides.resize(4, sides[0]);
  if (sides.size() != 4 || sides[0] + sides[1] > texture.Width() || sides[2] + sides[3] > texture.Height()) {
    throw FormatError(fmt::format("The border \"{}\" is not one or four whole numbers that fit the picture.", text));
  }
  return {sides[0], sides[1], sides[2], sides[3]};
}

}  // namespace

Sprite::Sprite(const std::shared_ptr<Texture>& texture, RectOffset border)
    : Sprite(texture, WholeOf(texture), {0.5f, 0.5f}, border) {}

Sprite::Sprite(std::shared_ptr<Texture> texture, Rect rect, Vector2 pivot, RectOffset border)
    : texture_(std::move(texture)), rect_(rect), pivot_(pivot), border_(border) {
  if (!texture_) throw ArgumentNullError("texture");
}

std::shared_ptr<Sprite> Sprite::Decode(std::string_view bytes) {
  const auto texture = Texture::Decode(bytes);
  const auto border = SvgRootAttribute(bytes, "data-border");
  return std::make_shared<Sprite>(texture, border ? ParseBorder(*border, *texture) : RectOffset{});
}

void Sprite::Describe(TypeBuilder<Sprite>& type) {
  const auto decode = [](ByteSpan content) -> std::shared_ptr<Asset> { return Decode(AsText(content)); };
  type.Base<Asset>().Attribute(AssetFormat({".svg", ".png", ".jpg"}, decode, kMaxPictureSize));
}

// A rectangle at x 64, 32 wide, on a texture 256 wide gives x 0.25 and width 0.125.
Rect Sprite::Uv() const {
  const Vector2 size = texture_->Size();
  return {rect_.x / size.x, rect_.y / size.y, rect_.width / size.x, rect_.height / size.y};
}

}  // namespace pulselane
