/*
 * Keeps one colour and one depth buffer to draw into off screen, and copies parts of the result
 * into textures. Bind must have given them a size before Read can find anything.
 */
#include "engine/render/gl/Framebuffer.h"

#include <GLES3/gl3.h>

#include "engine/render/pictures/Texture.h"

namespace pulselane {
namespace {

void Attach(GLuint buffer, GLenum attachment, GLenum format, glm::ivec2 size) {
  glBindRenderbuffer(GL_RENDERBUFFER, buffer);
  glRenderbufferStorage(GL_RENDERBUFFER, format, size.x, size.y);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, attachment, GL_RENDERBUFFER, buffer);
}

}  // namespace

Framebuffer::Framebuffer() {
  glGenFramebuffers(1, &name_);
  glGenRenderbuffers(1, &color_);
  glGenRenderbuffers(1, &depth_);
}

void Framebuffer::Bind(glm::ivec2 size) {
  glBindFramebuffer(GL_FRAMEBUFFER, name_);
  glViewport(0, 0, size.x, size.y);
  // Storage is made anew only when the size changes, and its old contents are then lost.
  if (size == size_) return;
  size_ = size;
  Attach(color_, GL_COLOR_ATTACHMENT0, GL_RGBA8, size);
  Attach(depth_, GL_DEPTH_ATTACHMENT, GL_DEPTH_COMPONENT16, size);
}

std::shared_ptr<Texture> Framebuffer::Read(glm::ivec2 corner, glm::ivec2 size) const {
  std::vector<Color32> pixels(size.x * size.y);
  glBindFramebuffer(GL_FRAMEBUFFER, name_);
  glReadPixels(corner.x, corner.y, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  // Blending can leave partial alpha behind, which would make the copy translucent.
  for (Color32& pixel : pixels) pixel.a = 255;
  return std::make_shared<Texture>(size.x, size.y, std::move(pixels));
}

}  // namespace pulselane
