#pragma once

#include <memory>
#include <string_view>

#include "engine/render/Camera.h"

namespace pulselane {

/// Pictures of the scene.
namespace CameraExtension {

/// A rectangle of the screen as this camera alone sees it.
inline std::shared_ptr<Texture> CaptureCamera(const Handle<Camera>& camera, const Rect& rect) {
  return camera->Capture(rect);
}

void Example();

}  // namespace CameraExtension

/// The light of the scene.
namespace LightmapExtension {

/// A text that is no colour gives black.
void SetAmbientLightHTMLStringColor(std::string_view htmlStringColor);

void Example();

}  // namespace LightmapExtension
}  // namespace pulselane
