#pragma once

#include <memory>

#include "base/math/Math.h"

namespace pulselane {

class Texture;

/// An off-screen surface with a depth buffer. Needs a current context.
class Framebuffer {
 public:
  Framebuffer();

  /// Sends drawing here.
  void Bind(glm::ivec2 size);
  /// A part of what was drawn, made opaque.
  std::shared_ptr<Texture> Read(glm::ivec2 corner, glm::ivec2 size) const;

 private:
  unsigned name_ = 0;
  unsigned color_ = 0;
  unsigned depth_ = 0;
  glm::ivec2 size_{0, 0};
};

}  // namespace pulselane
