#include "engine/render/gl/GlWindow.h"

#include <cstdlib>
#include <vector>

#include <SDL.h>
#include <dlfcn.h>
#include <fmt/format.h>
#include <link.h>

#include "base/Error.h"

namespace pulselane {
namespace {

[[noreturn]] void Refuse(std::string_view problem) {
  throw NotSupportedError(fmt::format("{} ({}).", problem, SDL_GetError()));
}

// Left to itself, SDL falls back on a driver whose windows nobody can see, and makes Wayland's library complain
// where there is no compositor.
const char* DisplayDrivers() {
  if (const char* chosen = std::getenv("SDL_VIDEODRIVER")) return chosen;
  return std::getenv("WAYLAND_DISPLAY") ? "x11,wayland" : "x11,kmsdrm";
}

// Graphics drivers keep memory in globals that they never free. Unloaded with their last context they would lose it
// each time, which leak detection rightly reports; so every library that is loaded by now stays.
void KeepDriverLoaded() {
  std::vector<std::string> libraries;
  const auto note = [](dl_phdr_info* library, std::size_t, void* names) {
    static_cast<std::vector<std::string>*>(names)->emplace_back(library->dlpi_name);
    return 0;
  };
  dl_iterate_phdr(note, &libraries);
  for (const std::string& name : libraries) dlopen(name.c_str(), RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
}

}  // namespace

std::unique_ptr<GlWindow> GlWindow::Open(const std::string& title, glm::ivec2 size) {
  std::unique_ptr<GlWindow> window(new GlWindow(DisplayDrivers()));
  window->CreateContext(title.c_str(), size, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  return window;
}

std::unique_ptr<GlWindow> GlWindow::OpenHidden() {
  // Without an event loop, a signal that SDL turned into an event would go unanswered.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  std::unique_ptr<GlWindow> window(new GlWindow("offscreen"));
  window->CreateContext("", {1, 1}, SDL_WINDOW_HIDDEN);
  return window;
}

bool GlWindow::AnyIsOpen() { return SDL_WasInit(SDL_INIT_VIDEO) && SDL_GL_GetCurrentContext(); }

GlWindow::GlWindow(const char* videoDrivers) {
  SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, videoDrivers, SDL_HINT_OVERRIDE);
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
  KeepDriverLoaded();
}

}  // namespace pulselane
