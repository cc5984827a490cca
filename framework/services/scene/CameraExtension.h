#pragma once

#include <memory>

#include "engine/render/Camera.h"

/// Pictures of the scene.
namespace pulselane::CameraExtension {

/// A rectangle of the screen as this camera alone sees it.
inline std::shared_ptr<Texture> CaptureCamera(const Handle<Camera>& camera, const Rect& rect) {
  return camera->Capture(rect);
}

void Example();

}  // namespace pulselane::CameraExtension
