#pragma once

#include <string>

#include <fmt/format.h>
#include <gmock/gmock.h>

#include "engine/assets/Resources.h"
#include "engine/assets/Template.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/pictures/Texture.h"
#include "tests/support/HeadlessApp.h"

namespace pulselane {

MATCHER_P3(IsRgb, r, g, b, "") {
  *result_listener << fmt::format("which is {} {} {}", arg.r, arg.g, arg.b);
  return std::abs(arg.r - r) <= 3 && std::abs(arg.g - g) <= 3 && std::abs(arg.b - b) <= 3;
}

/// An application whose camera shows the plane z = 0 at 100 pixels a unit, with the origin at pixel (270, 480).
class RenderFixture : public testing::Test {
 protected:
  RenderFixture() {
    camera_->FieldOfView = 90;
    camera_->GetTransform()->SetPosition({0, 0, -4.8f});
  }

  /// A new object with these components, written as in a template.
  Handle<SceneObject> Add(std::string_view components, Vector3 position = {}, std::string_view children = "") {
    const std::string key = fmt::format("Object{}", ++templates_);
    app_.WriteResource(key + ".json",
                       fmt::format(R"({{"components": {{{}}}, "children": [{}]}})", components, children));
    const Handle<SceneObject> object = Resources::Load<Template>(key)->Instantiate();
    object->GetTransform()->SetPosition(position);
    return object;
  }

  void Draw() { frame_ = Renderer::Get().Screenshot(); }
  /// The pixel of the last Draw that shows this point of the plane z = 0.
  Color32 At(float x, float y) const { return frame_->GetPixel(270 + std::floor(100 * x), 480 + std::floor(100 * y)); }

  HeadlessApp app_;
  Handle<Camera> camera_ = app_.Add<Camera>();
  std::shared_ptr<Texture> frame_;

 private:
  int templates_ = 0;
};

}  // namespace pulselane
