#pragma once

#include <memory>
#include <string>

#include "base/math/Math.h"

struct SDL_Window;

namespace pulselane {

/// A window and its OpenGL ES 3 context, which is current for as long as it lives. What was made in the context goes
/// with it. Making one throws NotSupportedError, with a one-line reason, when the machine cannot provide it.
class GlWindow {
 public:
  /// A resizable window on the display.
  static std::unique_ptr<GlWindow> Open(const std::string& title, glm::ivec2 size);
  /// A context for drawing off screen, which needs no display.
  static std::unique_ptr<GlWindow> OpenHidden();
  static bool AnyIsOpen();

  GlWindow(const GlWindow&) = delete;
  GlWindow& operator=(const GlWindow&) = delete;
  ~GlWindow();

  SDL_Window* Native() const { return window_; }

 private:
  explicit GlWindow(const char* videoDrivers);
  void CreateContext(const char* title, glm::ivec2 size, std::uint32_t flags);

  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
};

}  // namespace pulselane
