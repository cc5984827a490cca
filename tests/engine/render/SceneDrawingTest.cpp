/*
 * Draws small scenes through RenderFixture and compares single pixels, draw call counts and
 * captures with values worked out by hand. A test adds meshes from JSON fragments, calls Draw to
 * take a screenshot, then reads it with At in world units; a change to the scene shows up after
 * another Draw. The expected numbers rest on the fixture's camera, which sits 4.8 in front of the
 * plane z = 0, and mostly on a black background.
 */
#include <fmt/format.h>

#include "base/Error.h"
#include "engine/render/world/MeshRenderer.h"
#include "tests/engine/render/RenderFixture.h"

namespace pulselane {
namespace {

class SceneDrawing : public RenderFixture {
 protected:
  // The fragments are passed as arguments, not as format strings, so their own braces stay single.
  // A shape of "{}" therefore reaches the JSON as an object with nothing but defaults.
  Handle<MeshRenderer> AddMesh(std::string_view shapes, std::string_view material = "", Vector3 position = {}) {
    const auto mesh = fmt::format(R"("MeshRenderer": {{"Shapes": [{}], "Material": {{{}}}}})", shapes, material);
    return Add(mesh, position)->GetComponent<MeshRenderer>();
  }
};

TEST_F(SceneDrawing, ShapesCoverWhatTheyDescribe) {
  // The point pairs sit close to the edge they test. The rounded corner has its centre at (0.5,
  // 0.5), so (0.95, 0.95) is 0.64 away and outside the radius of 0.5. The wide line ends in a
  // round cap: (1.18, 0.18) is 0.25 from its end, beyond the half width of 0.2. The line from z =
  // -20 passes behind the camera and must not reappear above the centre. The second copy turns (1,
  // 0) to (0, 1) and then steps to (0, 2).
  const struct {
    const char* shape;
    Vector2 inside, outside;
  } cases[] = {
      {R"({"Size": [2, 1, 0], "Position": [1, 1, 0]})", {1.9f, 1.4f}, {1.9f, 1.6f}},
      {R"({"Size": 2, "CornerRadius": 0.5})", {0.95f, 0.4f}, {0.95f, 0.95f}},
      {R"({"Size": 2, "LineWidth": 0.1})", {1.03f, 1.03f}, {0.9f, 0.9f}},
      {R"({"Kind": "Disc", "Size": 2, "Hole": 0.5})", {0.6f, 0.6f}, {0.3f, 0.3f}},
      {R"({"Kind": "Polygon", "Points": [[-1, 0, 0], [0, 1, 0], [1, 0, 0]]})", {0, 0.9f}, {0.6f, 0.6f}},
      {R"({"Kind": "Line", "Points": [[0, 0, 0], [1, 0, 0]], "LineWidth": 0.4})", {1.15f, 0}, {1.18f, 0.18f}},
      {R"({"Kind": "Line", "Points": [[0, -1, -20], [0, -1, 0]], "LineWidth": 0.1})", {0, -4}, {0, 1}},
      {R"({"Kind": "Sphere", "Size": 2})", {0.65f, 0.65f}, {0.8f, 0.8f}},
      {R"({"Kind": "Box", "Position": [1, 0, 0], "MirrorX": true})", {-1.6f, 0.5f}, {0, 0}},
      {R"({"Size": 0.2, "Position": [1, 0, 0], "Copies": 2, "Turn": 90, "Step": [0, 1, 0]})", {0, 2}, {-1, 0}},
  };
  for (const auto& [shape, inside, outside] : cases) {
    const auto mesh = AddMesh(shape);
    Draw();
    EXPECT_THAT(At(inside.x, inside.y), IsRgb(255, 255, 255)) << shape;
    EXPECT_THAT(At(outside.x, outside.y), IsRgb(0, 0, 0)) << shape;
    // The mesh stays in the scene, so it is switched off to keep it out of the next case's
    // picture.
    mesh->SetEnabled(false);
  }
}

TEST_F(SceneDrawing, SolidsShowOnlyTheirNearSideEvenWhenMirrored) {
  for (const char* kind : {"Box", "Sphere"}) {
    // The gradient paints the near side red and the far side blue. Mirroring reverses the winding
    // of triangles, and the negative scale below reverses it once more, so culling that ignored
    // either would show blue.
    const auto solid = AddMesh(fmt::format(
        R"({{"Kind": "{}", "Position": [0.01, 0, 0], "Color": "#f00", "EndColor": "#00f", "Gradient": "Z", "MirrorX": true}})",
        kind));
    for (const float scale : {1.0f, -1.0f}) {
      solid->GetTransform()->SetLocalScale({scale, 1, 1});
      Draw();
      EXPECT_THAT(At(0, 0), IsRgb(255, 0, 0)) << kind << scale;
    }
    solid->SetEnabled(false);
  }
}

TEST_F(SceneDrawing, ImpossibleShapesFailTheLoad) {
  for (const char* shape : {R"({"Kind": "Polygon"})", R"({"Kind": "Line", "Points": [0, 1]})", R"({"Sides": 0})",
                            R"({"Copies": 1000000000})", R"({"Slot": -1})"}) {
    EXPECT_THAT([&] { AddMesh(shape); }, testing::ThrowsMessage<Error>(testing::HasSubstr("A shape needs"))) << shape;
  }
}

// The opaque red at z = 1 hides both meshes behind it and ignores its alpha of 0. Blue glass at
// 128/255 leaves 127 red and adds 128 blue, then the nearest mesh adds 64 green.
TEST_F(SceneDrawing, BlendsByDepthWhateverTheOrderOfCreation) {
  AddMesh("{}", R"("Blend": "Additive", "Tint": "#00ff0040")", {0, 0, -1});
  const auto glass = AddMesh("{}", R"("Tint": "#0000ff80")");
  AddMesh("{}", R"("Tint": "#ffffff80")", {0, 0, 3});
  AddMesh("{}", R"("Blend": "Opaque", "Tint": "#ff000000")", {0, 0, 1});
  AddMesh("{}", R"("Blend": "Opaque")", {0, 0, 2});
  Draw();
  EXPECT_THAT(At(0, 0), IsRgb(127, 64, 128));

  // A higher Order draws the glass after the nearer green, so the glass halves that too: 64
  // becomes 32.
  glass->GetMaterial()->Order = 1;
  Draw();
  EXPECT_THAT(At(0, 0), IsRgb(127, 32, 128));
}

TEST_F(SceneDrawing, LinesKeepTheirInkAtAnyWidthAndPlace) {
  for (const float pixels : {0.3f, 1.0f, 2.5f}) {
    const auto line = AddMesh(
        fmt::format(R"({{"Kind": "Line", "Points": [[-2, -0.03, 0], [2, 0.03, 0]], "LineWidth": {}}})", pixels / 100));
    Draw();
    // The red in one column, summed over the rows around the line, equals the line's width in
    // pixels. The line climbs 0.015 pixels per column, so steps of 13 columns test it at changing
    // offsets from the pixel grid. At 0.3 pixels it has to get fainter instead of breaking up.
    for (int x = 100; x < 400; x += 13) {
      float ink = 0;
      for (int y = 470; y < 490; ++y) ink += frame_->GetPixel(x, y).r / 255.0f;
      EXPECT_NEAR(ink, pixels, 0.03f) << x;
    }
    line->SetEnabled(false);
  }
}

TEST_F(SceneDrawing, AHaloWiderThanItsBendFadesEvenlyAllRound) {
  AddMesh(R"({"Kind": "Disc", "Size": 0.4, "LineWidth": 0.02, "Glow": 1})", R"("Blend": "Additive")");
  Draw();
  for (int degrees = 0; degrees < 360; degrees += 3) {
    // These points lie 0.25 outside a circle of radius 0.2, while the glow of 1 reaches past the
    // circle's centre. Seams or overlaps in the halo would show as uneven brightness.
    const Vector2 at = 0.45f * Vector2(std::cos(glm::radians<float>(degrees)), std::sin(glm::radians<float>(degrees)));
    EXPECT_NEAR(At(at.x, at.y).r, 65, 8) << degrees;
  }
}

TEST_F(SceneDrawing, FogFadesIntoTheBackground) {
  camera_->Background = {0, 0, 1, 1};
  // The plane lies 4.8 deep, halfway through the fog, so half the red remains. Fog counts depth,
  // not straight distance: at x = 1 the distance is 4.9, which would leave about 114 red instead
  // of 128.
  camera_->FogStart = 3.8f;
  camera_->FogEnd = 5.8f;
  AddMesh("{}", R"("Tint": "#f00")", {-1, 0, 0});
  AddMesh("{}", R"("Tint": "#f00", "Blend": "Additive")");
  AddMesh("{}", R"("Tint": "#f00", "Fog": false)", {1, 0, 0});
  Draw();
  EXPECT_THAT(At(-1, 0), IsRgb(128, 0, 128));
  EXPECT_THAT(At(0, 0), IsRgb(128, 0, 255));
  EXPECT_THAT(At(1, 0), IsRgb(255, 0, 0));
}

TEST_F(SceneDrawing, OwnMaterialsChangeOneRendererAndShareADrawCall) {
  app_.WriteResource("Halves.svg", R"(<svg width="8" height="8"><rect width="4" height="8" fill="#fff"/></svg>)");
  const auto first = AddMesh("{}", R"("Name": "wall", "MainTexture": "Halves")", {-1, 0, 0});
  const auto second = Instantiate(first);
  second->GetTransform()->SetPosition({1, 0, 0});
  AddMesh(R"({"LineWidth": 0.1})", R"("Blend": "Additive")", {0, 2, 0});

  // Asking for the material gives this renderer a copy of its own, and asking again returns the
  // same copy. The first renderer therefore stays white, yet all three meshes still fit in one
  // draw call.
  const auto own = second->GetMaterial();
  own->SetColor("_TintColor", {0, 1, 0, 1});
  EXPECT_EQ(own->Name(), "wall (Instance)");
  EXPECT_EQ(second->GetMaterial(), own);
  Draw();
  EXPECT_THAT(At(-1.25f, 0), IsRgb(255, 255, 255));
  EXPECT_THAT(At(0.75f, 0), IsRgb(0, 255, 0));
  EXPECT_EQ(Renderer::Get().DrawCalls(), 1);

  // The texture repeats, so 1000.5 acts as a shift by half and swaps the white and the empty side.
  own->TextureOffset = {1000.5f, 0};
  Draw();
  EXPECT_THAT(At(0.75f, 0), IsRgb(0, 0, 0));
  EXPECT_THAT(At(1.25f, 0), IsRgb(0, 255, 0));

  first->SetMaterial(own);
  EXPECT_EQ(first->GetMaterial(), own);
}

// In turn, the meshes are behind the camera, far off to the side, fully transparent, inactive and
// destroyed.
TEST_F(SceneDrawing, WhatCannotBeSeenIsNotDrawn) {
  AddMesh("{}", "", {0, 0, -10});
  AddMesh("{}", "", {50, 0, 0});
  AddMesh("{}", R"("Tint": "#fff0")");
  AddMesh("{}")->GetSceneObject()->SetActive(false);
  DestroyImmediate(AddMesh("{}")->GetSceneObject());
  Draw();
  EXPECT_EQ(Renderer::Get().DrawCalls(), 0);
}

TEST_F(SceneDrawing, CameraProjectsToWhereItDrawsAndCapturesWithoutTheUi) {
  // At depth 9.6, twice that of the plane z = 0, a unit spans 50 pixels: 270 + 50 = 320 and 480 +
  // 100 = 580. The third coordinate is the depth.
  EXPECT_LT(glm::distance(camera_->WorldToScreenPoint({1, 2, 4.8f}), Vector3(320, 580, 9.6f)), 0.01f);

  camera_->GetTransform()->SetRotation(FromEuler({10, -5, 30}));
  AddMesh(R"({"Size": 0.1})", "", {1, 1, 0});
  const Subscription ui = Renderer::Get().CollectUi.Add([](DrawList& list) { list.AddRect({0, 0, 540, 960}, {}); });
  const Vector3 place = camera_->WorldToScreenPoint({1, 1, 0});
  // The size of 20.5 is cut to 20 whole pixels. The mesh is about 10 pixels wide, so it covers the
  // middle and leaves the corner black, although the handler above fills the whole screen with UI.
  const auto capture = Camera::Main()->Capture({place.x - 10, place.y - 10, 20.5f, 20.5f});
  EXPECT_EQ(capture->Size(), Vector2(20));
  EXPECT_THAT(capture->GetPixel(10, 10), IsRgb(255, 255, 255));
  EXPECT_THAT(capture->GetPixel(0, 0), IsRgb(0, 0, 0));
  EXPECT_THROW(camera_->Capture({600, 0, 10, 10}), ArgumentOutOfRangeError);
}

}  // namespace
}  // namespace pulselane
