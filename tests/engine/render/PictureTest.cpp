/*
 * Round-trips and rejects pictures, then measures sprites and font glyphs by their pixels and
 * metrics. Svg and PngOf build the input bytes, so the damaged PNG and SVG cases are cut or
 * patched from pictures that start out whole. The texture tests run without an application, while
 * the sprite and font tests create a HeadlessApp before they reach for Resources or Font::Get.
 */
#include <fmt/format.h>
#include <gmock/gmock.h>

#include "base/Error.h"
#include "base/files/Files.h"
#include "engine/assets/Resources.h"
#include "engine/render/pictures/Font.h"
#include "engine/render/pictures/Sprite.h"
#include "tests/support/HeadlessApp.h"

namespace pulselane {
namespace {

using namespace std::string_literals;
using testing::HasSubstr;
using testing::ThrowsMessage;

// The name stroke-width ends in "width" and the inner rect has a size of its own, so a loose
// search would find 99999 or 8 by 2 instead of the attributes under test.
std::string Svg(std::string_view attributes) {
  return fmt::format(R"(<svg stroke-width="99999" {}><rect width="8" height="2" fill="#f00"/></svg>)", attributes);
}

std::string PngOf(const Texture& texture) {
  const TemporaryFolder folder;
  texture.SavePng(folder.Path() / "picture.png");
  return ReadFile(folder.Path() / "picture.png");
}

TEST(Texture, SurvivesBeingSavedAsPng) {
  // The first pixel is nearly transparent: storing it multiplied by its alpha would turn 1 * 4 /
  // 255 into 0 and lose the colour.
  const Texture original(1, 2, {{1, 2, 3, 4}, {200, 100, 50, 255}});
  EXPECT_THAT(Texture::Decode(PngOf(original))->Pixels(), testing::ElementsAreArray(original.Pixels()));
  EXPECT_THROW(original.SavePng("/no/such/folder/picture.png"), IoError);
}

TEST(Texture, RefusesDamagedAndAbsurdPictures) {
  const std::string png = PngOf(Texture(2, 2, std::vector<Color32>(4)));
  // A PNG keeps its width in bytes 16 to 19, so 18 bytes end inside it, 45 hold the header but not
  // the whole picture, and the patch 00 01 00 00 reads as 65536. The s suffix keeps the zero
  // bytes, which would otherwise end the literal.
  const std::pair<std::string, const char*> cases[] = {
      {"", "no PNG, JPEG or SVG"},
      {png.substr(0, 18), "cut short"},
      {png.substr(0, 45), "cannot be read"},
      {std::string(png).replace(16, 4, "\0\1\0\0"s), "65536 x 2 pixels is refused"},
      {"\xff\xd8\xff\xe0\0\2\xff\xc0\0\x11\x08\xff\xff\0\1"s, "1 x 65535 pixels is refused"},
      {"\xff\xd8\xff\xff\xc0\0\x11\x08\xff\xff\0\1"s, "1 x 65535 pixels is refused"},
      // A restart marker has no length, so a decoder would meet the huge frame before the small one.
      {"\xff\xd8\xff\xd0\0\x0b\xff\xc0\0\x11\x08\xff\xff\0\1\xff\xc0\0\x11\x08\0\1\0\1"s, "damaged"},
      {Svg(R"(width="100000" height="8")"), "refused"},
      {Svg(R"(viewBox="0 0 8 1e9")"), "refused"},
      {Svg(R"(width="8in" height="8")"), "no width"},
      {Svg(R"(width="8" height="8")").substr(0, 60), "cut short"},
      {Svg(R"(width="8" height="8"><svg width="90000" height="90000")"), "more than one"},
  };
  for (const auto& [bytes, reason] : cases) {
    EXPECT_THAT([&] { Texture::Decode(bytes); }, ThrowsMessage<FormatError>(HasSubstr(reason)));
  }
}

TEST(Sprite, LoadsFromSvgWithItsBorderAndTheTopRowLast) {
  HeadlessApp app;
  app.WriteResource("Panel.svg", Svg(R"(viewBox="0 0 8 10" data-border='1 2 3 4')"));
  const auto sprite = Resources::Load<Sprite>("Panel");
  EXPECT_EQ(sprite->GetRect(), (Rect{0, 0, 8, 10}));
  EXPECT_EQ(sprite->Border(), (RectOffset{1, 2, 3, 4}));
  // The rect fills the top 2 of 10 rows and rows count from the bottom, so y = 9 is red and y = 0
  // stays transparent.
  EXPECT_EQ(sprite->GetTexture()->GetPixel(4, 9), (Color32{255, 0, 0, 255}));
  EXPECT_EQ(sprite->GetTexture()->GetPixel(4, 0).a, 0);

  EXPECT_EQ(Sprite::Decode(Svg(R"(width="8px" height="8" data-border="3")"))->Border(), (RectOffset{3, 3, 3, 3}));
  // On a picture 8 wide, borders of 3 leave 2 between them, but 5 and 5 would overlap.
  for (const char* border : {"5", "1 2", "-1", "wide"}) {
    EXPECT_THROW(Sprite::Decode(Svg(fmt::format(R"(width="8" height="8" data-border="{}")", border))), FormatError);
  }
}

TEST(Font, GlyphsStandOnTheBaseline) {
  HeadlessApp app;
  Font& font = Font::Get();
  for (const int size : {40, 2 * Font::kMaxRasterSize}) {
    // This reference is read again after the glyph for p is fetched, so fetching one glyph must
    // not move another.
    const Glyph& capital = font.GetGlyph(U'H', size);
    EXPECT_NEAR(capital.Quad.y, 0, 0.04f * size);
    EXPECT_NEAR(capital.Quad.Max().y, 0.7f * size, 0.06f * size);
    EXPECT_NEAR(capital.Quad.Center().x, capital.Advance / 2, 0.03f * size);
    EXPECT_LT(font.GetGlyph(U'p', size).Quad.y, -0.15f * size);
    EXPECT_GT(font.Metrics(size).Ascent, capital.Quad.Max().y);
  }
  EXPECT_EQ(font.GetGlyph(U' ', 40).Image, nullptr);
  EXPECT_GT(font.GetGlyph(U' ', 40).Advance, 0);
  EXPECT_LT(font.Kerning(U'A', U'V', 100), -1);
  EXPECT_NEAR(font.Kerning(U'H', U'H', 100), 0, 0.2f);
}

TEST(Font, HasChineseAndBold) {
  HeadlessApp app;
  // Sums the alpha of a glyph's pixels. It needs a glyph with an image, which a space does not
  // have. A placeholder box drawn for both Chinese characters would give them equal ink and fail
  // the factor of 3 below.
  const auto ink = [](char32_t character, bool bold) {
    int total = 0;
    for (const Color32& pixel : Font::Get().GetGlyph(character, 40, bold).Image->Pixels()) total += pixel.a;
    return total;
  };
  EXPECT_FLOAT_EQ(Font::Get().Advance(U'轨', 40), 40);
  EXPECT_GT(ink(U'轨', false), 3 * ink(U'一', false));
  for (const char32_t character : {U'H', U'轨'}) EXPECT_GT(ink(character, true), 1.1 * ink(character, false));
}

}  // namespace
}  // namespace pulselane
