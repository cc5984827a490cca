/*
 * Describes the graphics device by joining what OpenGL says of itself with figures the Linux
 * kernel publishes about the card. It needs a current context.
 */
#include "engine/render/gl/DeviceQuery.h"

#include <cstdlib>

#include <GLES3/gl3.h>

#include "base/files/Files.h"
#include "base/text/Strings.h"

namespace pulselane {
namespace {

// A null answer becomes an empty text, as a string cannot be built from null.
std::string GlText(GLenum name) {
  const GLubyte* text = glGetString(name);
  return text ? reinterpret_cast<const char*>(text) : "";
}

/// A decimal or hexadecimal figure that the kernel publishes for the first graphics card.
long long CardFigure(std::string_view name) {
  const auto file = std::filesystem::path("/sys/class/drm/renderD128/device") / name;
  // Base 0 lets the prefix decide, so "0x10" reads as 16 and "10" as 10.
  return FileExists(file) ? std::strtoll(ReadFile(file).c_str(), nullptr, 0) : 0;
}

}  // namespace

GraphicsInfo QueryGraphicsDevice() {
  GraphicsInfo info{.Name = GlText(GL_RENDERER),
                    .Interface = "OpenGLES3",
                    .Vendor = GlText(GL_VENDOR),
                    .Version = GlText(GL_VERSION)};
  glGetIntegerv(GL_MAX_DRAW_BUFFERS, &info.RenderTargetCount);

  // A software renderer does not draw on the card, so the card's figures stay out.
  const bool drawsInSoftware = Contains(info.Name, "llvmpipe") || Contains(info.Name, "softpipe");
  if (!drawsInSoftware) {
    info.DeviceId = static_cast<int>(CardFigure("device"));
    info.VendorId = static_cast<int>(CardFigure("vendor"));
    // Bytes become mebibytes: 8,589,934,592 gives 8192.
    info.MemorySize = static_cast<int>(CardFigure("mem_info_vram_total") >> 20);
  }
  return info;
}

}  // namespace pulselane
