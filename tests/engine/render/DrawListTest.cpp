/*
 * Draws quads through the renderer and compares single pixels of the finished frame with colours
 * worked out by hand. The tests cover clipping, batching, atlas reuse, reading pictures back from
 * the device and the special materials. Drawing code is subscribed to the renderer's collecting
 * events and called when a frame is rendered. Where the number of draw calls is checked, it has to
 * be one, which shows that quads with different pictures or clips are batched together.
 */
#include <thread>

#include "base/Error.h"
#include "engine/render/Material.h"
#include "engine/render/pictures/Font.h"
#include "tests/engine/render/RenderFixture.h"

namespace pulselane {
namespace {

std::shared_ptr<Texture> Plain(int side, Color32 color) {
  return std::make_shared<Texture>(side, side, std::vector(side * side, color));
}

class FlatDrawing : public RenderFixture {
 protected:
  // The subscription lasts for this one frame, so a later draw does not repeat the shapes and the
  // captured references do not outlive their test.
  void Draw(const std::function<void(DrawList&)>& fill) {
    const Subscription ui = Renderer::Get().CollectUi.Add(fill);
    RenderFixture::Draw();
  }
  Color32 Pixel(int x, int y) const { return frame_->GetPixel(x, y); }
};

TEST_F(FlatDrawing, ClippingCutsShapesWithoutShiftingTheirTextureOrTheOverlay) {
  // Either colour fills two rows, so the sampled points lie between texels of equal colour and
  // filtering cannot blur the result.
  const Texture redOverBlue(1, 4, {{0, 0, 255}, {0, 0, 255}, {255, 0, 0}, {255, 0, 0}});
  const Subscription overlay = Renderer::Get().CollectOverlay.Add([](DrawList& list) {
    list.AddRect({0, 0, 10, 10}, {0, 1, 0, 1});
  });
  Draw([&](DrawList& list) {
    list.AddRect({0, 0, 10, 10}, Color::White());
    // Position and size, so columns 20 to 79 and rows 20 to 69 stay visible. The texture runs over
    // the uncut diamond: row 69 is at about 0.7 of its height and red, row 33 at about 0.3 and
    // blue. Had it been squeezed into the clipped part, the colours would shift.
    list.SetClip(Rect{20, 20, 60, 50});
    const DrawVertex diamond[] = {{{50, 0}, {0, 0}}, {{100, 50}, {0, 0.5f}}, {{50, 100}, {0, 1}}, {{0, 50}, {0, 0.5f}}};
    list.AddQuads(diamond, &redOverBlue);
  });
  EXPECT_THAT(Pixel(50, 69), IsRgb(255, 0, 0));
  EXPECT_THAT(Pixel(50, 20), IsRgb(0, 0, 255));
  EXPECT_THAT(Pixel(79, 33), IsRgb(0, 0, 255));
  // The first four points lie just outside the clip, one on each side. The last is inside it but
  // beyond the slanted edge of the diamond: 29 + 29 is more than 50.
  for (const auto& [x, y] : {std::pair{50, 70}, {50, 19}, {19, 50}, {80, 50}, {21, 21}}) {
    EXPECT_THAT(Pixel(x, y), IsRgb(0, 0, 0)) << x << ", " << y;
  }
  EXPECT_THAT(Pixel(5, 5), IsRgb(0, 255, 0));
  EXPECT_EQ(Renderer::Get().DrawCalls(), 1);
}

TEST_F(FlatDrawing, SpritesGlyphsAndPlainQuadsShareADrawCallWithoutBleeding) {
  const auto red = Plain(2, {255, 0, 0, 128}), green = Plain(2, {0, 255, 0});
  Draw([&](DrawList& list) {
    list.AddRect({0, 0, 100, 100}, Color::White(), red.get());
    list.AddRect({100, 0, 100, 100}, {1, 1, 1, 0.5f}, green.get());
    list.AddRect({200, 0, 100, 100}, {0, 0, 1, 1});
    list.AddRect({300, 0, 100, 100}, Color::White(), Font::Get().GetGlyph(U'十', 80).Image);
  });
  // Sampled where the first two quads meet, so a neighbour's colour leaking in would show. Over
  // black, alpha 128 leaves 128 of red, and a tint of one half leaves 128 of green.
  EXPECT_THAT(Pixel(99, 99), IsRgb(128, 0, 0));
  EXPECT_THAT(Pixel(100, 0), IsRgb(0, 128, 0));
  EXPECT_THAT(Pixel(250, 50), IsRgb(0, 0, 255));
  EXPECT_THAT(Pixel(350, 20), IsRgb(255, 255, 255));
  EXPECT_EQ(Renderer::Get().DrawCalls(), 1);
}

TEST_F(FlatDrawing, MorePicturesThanTheAtlasHoldsAllStayRight) {
  std::vector<std::shared_ptr<Texture>> pictures(120);
  for (int frame = 0; frame < 3; ++frame) {
    for (std::uint8_t i = 0; i < pictures.size(); ++i) {
      // The first frame makes all the pictures and each later one replaces a third of them. Red
      // encodes the index and green the frame, so a picture drawn from another's place, or from
      // its predecessor's, gives a wrong colour. The largest red is 2 * 119 = 238, which still
      // fits a byte.
      if (frame == 0 || i % 3 == frame) pictures[i] = Plain(200, {std::uint8_t(2 * i), std::uint8_t(100 * frame), 0});
    }
    Draw([&](DrawList& list) {
      for (size_t i = 0; i < pictures.size(); ++i) list.AddRect({4.f * i, 0, 4, 10}, Color::White(), pictures[i].get());
    });
    for (size_t i = 0; i < pictures.size(); ++i) EXPECT_EQ(Pixel(4 * i + 2, 5), pictures[i]->GetPixel(0, 0)) << i;
  }
}

/// Colours that change from texel to texel, with every kind of alpha.
std::shared_ptr<Texture> Varied(int width, int height) {
  // The eight values repeat along both axes, covering opaque, almost opaque, faint and fully
  // transparent texels.
  constexpr std::uint8_t kAlphas[] = {255, 254, 200, 128, 37, 3, 1, 0};
  std::vector<Color32> pixels;
  for (int texel = 0; texel < width * height; ++texel) {
    const int x = texel % width, y = texel / width;
    pixels.push_back({std::uint8_t(x), std::uint8_t(y), std::uint8_t(x * 7 + y), kAlphas[(x + y) % 8]});
  }
  return std::make_shared<Texture>(width, height, std::move(pixels));
}

// Multiplies and rounds to the nearest value: channel 200 with alpha 128 gives (25600 + 127) / 255
// = 100. The product is computed as int, so it does not overflow a byte.
std::uint8_t PremultipliedChannel(std::uint8_t channel, std::uint8_t alpha) { return (channel * alpha + 127) / 255; }

TEST_F(FlatDrawing, APictureReadsTheSameAfterItIsDrawnAndDrawsTheSameAfterItIsRead) {
  // The small one lives in the atlas and keeps its pixels; the large one keeps them only on the device.
  const struct {
    int width, height;
    bool exact;
  } cases[] = {{100, 100, true}, {600, 300, false}, {300, 201, false}};
  for (const auto& [width, height, exact] : cases) {
    const auto picture = Varied(width, height);
    // Copied before the first draw, since a large picture's pixels come back from the device
    // afterwards.
    const std::vector<Color32> original(picture->Pixels().begin(), picture->Pixels().end());
    const auto draw = [&] {
      Draw([&](DrawList& list) { list.AddRect({0, 0, 540, 960}, Color::White(), picture.get()); });
      return std::vector<Color32>(frame_->Pixels().begin(), frame_->Pixels().end());
    };
    const std::vector<Color32> firstFrame = draw();
    bool refusedElsewhere = false;
    std::thread([&] {
      // Caught inside the thread, because an exception that leaves a thread's function ends the
      // process. Joining before the flag is read avoids a race on it.
      try {
        picture->Pixels();
      } catch (const InvalidOperationError&) {
        refusedElsewhere = true;
      }
    }).join();
    EXPECT_EQ(refusedElsewhere, !exact) << "only the main thread may fetch them from the device";

    const auto readBack = picture->Pixels();
    ASSERT_EQ(readBack.size(), original.size());
    for (std::size_t texel = 0; texel < original.size(); ++texel) {
      const Color32 was = original[texel], is = readBack[texel];
      // Colour multiplied by alpha loses detail. Opaque texels survive unchanged, transparent ones
      // lose their colour altogether, and the rest are equal only after multiplying again. With
      // alpha 3, for instance, channels 100 and 85 both become 1, so either would be accepted.
      if (exact || was.a == 255) {
        ASSERT_EQ(is, was) << width << " at " << texel;
      } else if (was.a == 0) {
        ASSERT_EQ(is, (Color32{0, 0, 0, 0})) << width << " at " << texel;
      } else {
        ASSERT_EQ(is.a, was.a) << width << " at " << texel;
        for (const auto channel : {&Color32::r, &Color32::g, &Color32::b}) {
          ASSERT_EQ(PremultipliedChannel(is.*channel, is.a), PremultipliedChannel(was.*channel, was.a))
              << width << " at " << texel;
        }
      }
    }
    EXPECT_EQ(picture->GetPixel(1, 0), readBack[1]) << width;
    EXPECT_EQ(draw(), firstFrame) << width;
  }
}

TEST(LargePicture, ThatOutlivesTheDeviceThatHeldItSaysSoWhenRead) {
  const auto picture = Varied(600, 300);
  {
    HeadlessApp app;
    const Subscription ui = Renderer::Get().CollectUi.Add([&](DrawList& list) {
      list.AddRect({0, 0, 540, 960}, Color::White(), picture.get());
    });
    // Called only to have the picture drawn and so moved to the device; the image returned is not
    // needed. The device goes away with the application at the end of the block.
    Renderer::Get().Screenshot();
  }
  EXPECT_THROW(picture->GetPixel(0, 0), InvalidOperationError);
}

TEST_F(FlatDrawing, GreyTakesTheHueOfItsOwnQuadsOnly) {
  const auto grey = Resources::Load<Material>("ImageGrayMaterial");
  Draw([&](DrawList& list) {
    // Pure red turns into its brightness: 0.299 * 255 is about 76 in every channel. The next quad
    // has no material and must keep its red.
    list.AddRect({0, 0, 10, 10}, {1, 0, 0, 1}, nullptr, {0, 0, 1, 1}, grey.get());
    list.AddRect({10, 0, 10, 10}, {1, 0, 0, 1});
  });
  EXPECT_THAT(Pixel(5, 5), IsRgb(76, 76, 76));
  EXPECT_THAT(Pixel(15, 5), IsRgb(255, 0, 0));
}

TEST_F(FlatDrawing, FlowingLightCrossesTheSpriteWithTime) {
  const auto picture = Plain(4, {0, 0, 100});
  // The settings go to a copy, so the loaded material stays as it was.
  const auto flow = Resources::Load<Material>("FlowLightMaterial")->Copy();
  flow->SetColor("_FlowlightColor", {1, 0, 0, 1});
  flow->SetFloat("_MoveSpeed", 2);
  flow->SetFloat("_Width", 0.4f);
  flow->SetFloat("_XOffset", 0.5f);
  flow->SetFloat("_WidthRate", 0.5f);
  const auto fill = [&](DrawList& list) {
    // The quad shows only the right half of the picture, yet the light has to cross the full width
    // of the quad.
    list.AddRect({0, 0, 400, 10}, Color::White(), picture.get(), {0.5f, 0, 0.5f, 1}, flow.get());
  };

  app_.Step(1, 1.25);
  Draw(fill);
  EXPECT_THAT(Pixel(100, 5), IsRgb(255, 0, 100));
  EXPECT_THAT(Pixel(300, 5), IsRgb(0, 0, 100));

  app_.Step(1, 0.5);
  // The light is added to the picture, whose blue stays at 100. A half-grey flow texture scales
  // the red down from 255 to 128. After another half second the light has moved from the left
  // sample to the right one.
  flow->SetTexture("_FlowTex", Plain(4, {128, 128, 128}));
  Draw(fill);
  EXPECT_THAT(Pixel(100, 5), IsRgb(0, 0, 100));
  EXPECT_THAT(Pixel(300, 5), IsRgb(128, 0, 100));
}

}  // namespace
}  // namespace pulselane
