#pragma once

#include <memory>

#include "engine/render/Camera.h"

/// Pictures of the scene.
namespace pulselane::CameraExtension {

/// A rectangle of the screen as this camera alone sees it. Kept on purpose: the picture holds the part of the rectangle
/// that lies on the screen, and a rectangle wholly off it throws `ArgumentOutOfRangeError`: there is nothing drawn
/// outside to read.
inline std::shared_ptr<Texture> CaptureCamera(const Handle<Camera>& camera, const Rect& rect) {
  return camera->Capture(rect);
}

void Example();

}  // namespace pulselane::CameraExtension
