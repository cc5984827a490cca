/*
 * Draws UI into screenshots and checks single pixels: fills, borders, corners, gradients, masks,
 * text and a pressed button. Show puts one object on a black backdrop and takes the first picture;
 * after a change a test must call Draw again, since At reads the last picture kept in frame_. The
 * Gallery test counts paint calls instead, to see that items outside the list's view are skipped.
 */
#include <algorithm>

#include <fmt/format.h>

#include "engine/render/pictures/Sprite.h"
#include "engine/ui/controls/ScrollView.h"
#include "engine/ui/graphics/Image.h"
#include "tests/engine/render/RenderFixture.h"
#include "tests/engine/ui/Gallery.h"

namespace pulselane {
namespace {

class UiDrawing : public testing::Test {
 protected:
  /// Shows an object of 200 by 200 pixels in the middle of a black screen.
  Handle<SceneObject> Show(std::string_view components, std::string_view children = "") {
    // Two units make a pixel here, so 400 gives the 200 pixels, and the backdrop of 2000 covers
    // the screen of 540 by 960. Doubled braces are literal ones for fmt.
    const auto root =
        ShowUi(app_, fmt::format(R"({{"rect": {{"SizeDelta": 2000}}, "components": {{"Image": {{"Color": "#000000"}}}},
      "children": [{{"name": "It", "rect": {{"SizeDelta": 400}}, "components": {{{}}}, "children": [{}]}}]}})",
                                 components, children));
    Draw();
    return root->Find("It");
  }
  void Draw() { frame_ = Renderer::Get().Screenshot(); }
  // Counts from the centre of the screen, with y upwards.
  Color32 At(int x, int y) const { return frame_->GetPixel(270 + x, 480 + y); }

  HeadlessApp app_;
  std::shared_ptr<Texture> frame_;
};

// The points looked at lie about 49 degrees off the vertical. Clockwise 0.7 sweeps 252 degrees
// from the top and so passes the points at 49, 131 and 229 but not the one at 311. NaN lights
// nothing, and 7 acts as a full 1.
TEST_F(UiDrawing, FillsUncoverTheRightPart) {
  // The quarters that are lit, clockwise from the top right.
  const struct {
    FillMethod method;
    float amount;
    const char* lit;
  } cases[] = {{FillMethod::None, 0, "####"},
               {FillMethod::Rightward, 0.5f, "..##"},
               {FillMethod::Leftward, 0.5f, "##.."},
               {FillMethod::Upward, 0.5f, ".##."},
               {FillMethod::Downward, 0.5f, "#..#"},
               {FillMethod::Clockwise, 0.7f, "###."},
               {FillMethod::Anticlockwise, 0.2f, "...#"},
               {FillMethod::Rightward, NAN, "...."},
               {FillMethod::Clockwise, 7, "####"}};
  const auto image = Show(R"("Image": {})")->GetComponent<Image>();
  for (const auto& [method, amount, expected] : cases) {
    image->Fill = method;
    image->SetFillAmount(amount);
    Draw();
    std::string lit;
    for (const Color32 pixel : {At(80, 70), At(80, -70), At(-80, -70), At(-80, 70)}) lit += pixel.r > 128 ? '#' : '.';
    EXPECT_EQ(lit, expected);
  }
}

TEST_F(UiDrawing, ABorderKeepsItsSizeWhileTheMiddleStretches) {
  std::vector<Color32> pixels(60 * 60, {0, 255, 0, 255});
  std::fill_n(pixels.begin(), 20 * 60, Color32{255, 0, 0, 255});
  const auto texture = std::make_shared<Texture>(60, 60, pixels);
  // The bottom border of 20 texels becomes 20 units, or 10 pixels, from -100 to -90, so -93 is red
  // and -83 green. Stretched along with the picture, the red would reach up to about -33.
  Show(R"("Image": {})")->GetComponent<Image>()->SetSprite(std::make_shared<Sprite>(texture, RectOffset{5, 5, 5, 20}));
  Draw();
  EXPECT_THAT(At(0, -93), IsRgb(255, 0, 0));
  EXPECT_THAT(At(0, -83), IsRgb(0, 255, 0));
}

TEST_F(UiDrawing, CornersGradientsGroupsAndMasksShow) {
  Show(R"("Image": {"CornerRadius": 100, "Gradient": {"From": "#ff0000", "To": "#0000ff"}})");
  // The radius is 50 pixels, so the corner's circle is centred at (50, 50), and this point, 64
  // away from it, is cut off.
  EXPECT_THAT(At(95, 95), IsRgb(0, 0, 0));
  EXPECT_THAT(At(0, 99), IsRgb(255, 0, 0));
  EXPECT_THAT(At(99, 0), IsRgb(128, 0, 128));

  Show(R"("ClipMask": {}, "CanvasGroup": {"Alpha": 0.5})",
       R"({"name": "Big", "rect": {"SizeDelta": 800}, "components": {"CanvasGroup": {"Alpha": 0.5}, "Image": {}}})");
  // Nested alphas multiply: 0.5 * 0.5 * 255 is about 64. The mask ends at 100, so 98 shows and 102
  // does not.
  EXPECT_THAT(At(98, 0), IsRgb(64, 64, 64));
  EXPECT_THAT(At(102, 0), IsRgb(0, 0, 0));
}

TEST_F(UiDrawing, TextIsAlignedAndTakesTheColoursOfItsTags) {
  Show(
      R"("RichLabel": {"Text": "<color=#ff0000>中</color>H", "FontSize": 100, "Align": "BottomRight", "Color": "#00ff00"})");
  // Takes the strongest red and green in a block 40 wide and 60 high, as a single pixel may fall
  // between the strokes.
  const auto inkIn = [&](int left, int bottom) {
    Color32 ink;
    for (int i = 0; i < 40 * 60; ++i) {
      const Color32 pixel = At(left + i % 40, bottom + i / 40);
      ink = {std::max(ink.r, pixel.r), std::max(ink.g, pixel.g), 0};
    }
    return ink;
  };
  EXPECT_THAT(inkIn(15, -100), IsRgb(255, 0, 0));
  EXPECT_THAT(inkIn(68, -100), IsRgb(0, 255, 0));
  EXPECT_THAT(inkIn(-20, -30), IsRgb(0, 0, 0));
}

TEST_F(UiDrawing, APressShrinksAndDarkensAButtonUntilShortlyAfterItEnds) {
  Press(app_, Show(R"("Image": {}, "Button": {})"));
  Draw();
  EXPECT_THAT(At(0, 0), IsRgb(204, 204, 204));
  // The backdrop shows through, so the button no longer reaches 98; the 204 above is 0.8 of white.
  EXPECT_THAT(At(98, 0), IsRgb(0, 0, 0));
  Release(app_);
  app_.StepSeconds(0.2);
  Draw();
  EXPECT_THAT(At(98, 0), IsRgb(255, 255, 255));
}

TEST_F(Gallery, ItemsOutOfViewAreNotPainted) {
  struct CountingGraphic : Graphic {
    void Paint(Painter&, const Rect&) const override { ++Painted; }
    mutable int Painted = 0;
  };
  GrowListTo(50);
  const auto list = Get<ScrollView>("List");
  // Added after the list has grown, since it grows by copying this very item.
  const auto first = list->Content->GetChild(0)->Owner().AddComponent<CountingGraphic>();
  const auto last = list->Content->GetChild(49)->Owner().AddComponent<CountingGraphic>();
  Renderer::Get().Screenshot();
  list->SetVerticalNormalizedPosition(0);
  Renderer::Get().Screenshot();
  EXPECT_EQ(first->Painted, 1);
  EXPECT_EQ(last->Painted, 1);
}

}  // namespace
}  // namespace pulselane
