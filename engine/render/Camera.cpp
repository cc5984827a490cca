/*
 * Keeps the enabled cameras in the order they were enabled and does the projection arithmetic for
 * one of them. The last in that list is the main camera, so disabling it hands the view back to
 * the one before. Sizes are read from the application on each call, so results follow a resized
 * screen.
 */
#include "engine/render/Camera.h"

#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "base/Global.h"
#include "base/reflection/TypeBuilder.h"
#include "engine/host/Application.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Transform.h"

namespace pulselane {
namespace {

using EnabledCameras = Global<std::vector<Camera*>>;

}  // namespace

void Camera::Describe(TypeBuilder<Camera>& type) {
  type.Base<Component>()
      .Field("FieldOfView", &Camera::FieldOfView)
      .Field("Near", &Camera::Near)
      .Field("Far", &Camera::Far)
      .Field("Background", &Camera::Background)
      .Field("FogStart", &Camera::FogStart)
      .Field("FogEnd", &Camera::FogEnd);
}

Handle<Camera> Camera::Main() {
  const auto& cameras = EnabledCameras::Get();
  return cameras.empty() ? nullptr : cameras.back();
}

Matrix4 Camera::WorldToClip() const {
  const Vector2 screen = Application::Get().ScreenSize();
  const Matrix4 lens = glm::perspective(glm::radians(FieldOfView), screen.x / screen.y, Near, Far);
  const Matrix4 turned = glm::mat4_cast(glm::inverse(GetTransform()->Rotation()));
  // Applied from right to left: a point is moved relative to the camera, turned into its axes,
  // then projected.
  return lens * glm::translate(turned, -GetTransform()->Position());
}

float Camera::FocalLength() const {
  // With 60 degrees and 1080 pixels of height this is 1080 / (2 * 0.577), about 935 units.
  return Application::Get().ScreenSize().y / (2 * std::tan(glm::radians(FieldOfView) / 2));
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
  const Vector4 clip = WorldToClip() * Vector4(world, 1);
  // Behind the camera w is negative and the division mirrors the point, so check z before using x
  // and y. At w = 0 the screen's centre is returned.
  const Vector2 fromCentre = clip.w != 0 ? Vector2(clip) / clip.w : Vector2();
  return {(fromCentre + 1.0f) * Application::Get().ScreenSize() / 2.0f, clip.w};
}

std::shared_ptr<Texture> Camera::Capture(const Rect& rect) const { return Renderer::Get().Capture(*this, rect); }

void Camera::OnEnable() { EnabledCameras::Get().push_back(this); }

void Camera::OnDisable() {
  if (auto* cameras = EnabledCameras::Find()) std::erase(*cameras, this);
}

}  // namespace pulselane
