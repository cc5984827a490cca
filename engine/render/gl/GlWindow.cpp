#include "engine/render/gl/GlWindow.h"

#include <SDL.h>

#include "base/Error.h"

namespace pulselane {
namespace {

[[noreturn]] void Refuse(std::string_view problem) {
  throw NotSupportedError(fmt::format("{} ({}).", problem, SDL_GetError()));
}

// With no display to talk to, SDL falls back on a driver whose windows nobody can see.
bool FellBackToNoDisplay() {
  const std::string_view driver = SDL_GetCurrentVideoDriver();
  return !SDL_GetHint(SDL_HINT_VIDEODRIVER) && (driver == "offscreen" || driver == "dummy" || driver == "evdev");
}

}  // namespace

std::unique_ptr<GlWindow> GlWindow::Open(const std::string& title, glm::ivec2 size) {
  SDL_ResetHint(SDL_HINT_VIDEODRIVER);
  std::unique_ptr<GlWindow> window(new GlWindow);
  if (FellBackToNoDisplay()) throw NotSupportedError("There is no display to open a window on.");
  window->CreateContext(title.c_str(), size, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  return window;
}

std::unique_ptr<GlWindow> GlWindow::OpenHidden() {
  SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
  // Without an event loop, a signal that SDL turned into an event would go unanswered.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  std::unique_ptr<GlWindow> window(new GlWindow);
  window->CreateContext("", {1, 1}, SDL_WINDOW_HIDDEN);
  return window;
}

bool GlWindow::AnyIsOpen() { return SDL_WasInit(SDL_INIT_VIDEO) && SDL_GL_GetCurrentContext(); }

GlWindow::GlWindow() {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) Refuse("There is no display to open a window on");
}

GlWindow::~GlWindow() {
  if (context_) SDL_GL_DeleteContext(context_);
  if (window_) SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void GlWindow::CreateContext(const char* title, glm::ivec2 size, std::uint32_t flags) {
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  for (const SDL_GLattr channel : {SDL_GL_RED_SIZE, SDL_GL_GREEN_SIZE, SDL_GL_BLUE_SIZE}) {
    SDL_GL_SetAttribute(channel, 8);
  }
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 16);
  window_ = SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.x, size.y,
                             flags | SDL_WINDOW_OPENGL);
  if (window_) context_ = SDL_GL_CreateContext(window_);
  if (!context_) Refuse("OpenGL ES 3 is not available");
}

}  // namespace pulselane
