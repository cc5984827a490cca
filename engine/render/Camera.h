#pragma once

#include <memory>

#include "base/math/Math.h"
#include "engine/scene/Component.h"

namespace pulselane {

class Texture;

/// A perspective view along its object's z axis, onto the whole screen.
class Camera : public Component {
 public:
  static void Describe(TypeBuilder<Camera>& type);
  /// The camera that frames are drawn with: of those enabled, the last to have become so. Empty when there is none.
  static Handle<Camera> Main();

  /// From world space to clip space, where w is the distance ahead of the camera.
  Matrix4 WorldToClip() const;
  /// The distance at which one world unit is as long as one pixel.
  float FocalLength() const;
  /// x and y in screen pixels; z is the distance ahead of the camera.
  Vector3 WorldToScreenPoint(Vector3 world) const;

  /// Draws what this camera sees, without the UI, and returns that rectangle of the screen.
  std::shared_ptr<Texture> Capture(const Rect& rect) const;

  /// Vertical, in degrees.
  float FieldOfView = 60;
  float Near = 0.3f;
  float Far = 200;
  Color Background = Color::Black();
  /// Between these distances surfaces fade into the background. There is no fog unless FogEnd is the greater.
  float FogStart = 0;
  float FogEnd = 0;

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace pulselane
