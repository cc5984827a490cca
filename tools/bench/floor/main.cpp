// The floor: what any program pays on this machine to open the game's window and draw one blended, textured quad over
// it. Draws as many frames as its argument says, and prints its figures as JSON.

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include <GLES3/gl3.h>
#include <SDL.h>

#include "tools/bench/Gauges.h"

namespace {

constexpr int kWidth = 540;
constexpr int kHeight = 960;
constexpr int kTextureSide = 256;

constexpr const char* kVertexShader = R"(#version 300 es
out vec2 uv;
void main() {
  uv = vec2(gl_VertexID & 1, gl_VertexID >> 1);
  gl_Position = vec4(uv * 2.0 - 1.0, 0.0, 1.0);
})";

constexpr const char* kFragmentShader = R"(#version 300 es
precision highp float;
uniform sampler2D picture;
in vec2 uv;
out vec4 color;
void main() { color = texture(picture, uv); })";

SDL_Window* OpenWindow() {
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return nullptr;
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  for (const SDL_GLattr size : {SDL_GL_RED_SIZE, SDL_GL_GREEN_SIZE, SDL_GL_BLUE_SIZE}) SDL_GL_SetAttribute(size, 8);
  SDL_Window* window =
      SDL_CreateWindow("Floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kWidth, kHeight, SDL_WINDOW_OPENGL);
  return window && SDL_GL_CreateContext(window) ? window : nullptr;
}

void UseProgram() {
  const GLuint program = glCreateProgram();
  for (const auto& [stage, source] :
       {std::pair(GL_VERTEX_SHADER, kVertexShader), {GL_FRAGMENT_SHADER, kFragmentShader}}) {
    const GLuint shader = glCreateShader(stage);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    glAttachShader(program, shader);
  }
  glLinkProgram(program);
  glUseProgram(program);
}

void UseBlendedTexture() {
  const std::vector<std::uint32_t> pixels(kTextureSide * kTextureSide, 0x80ff8040);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kTextureSide, kTextureSide, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glEnable(GL_BLEND);
}

void ShowFrame(SDL_Window* window) {
  SDL_PumpEvents();
  glClear(GL_COLOR_BUFFER_BIT);
  glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
  SDL_GL_SwapWindow(window);
  glFinish();
}

[[noreturn]] void End(int exitCode) {
  std::fflush(stdout);
  std::_Exit(exitCode);  // An orderly end would be no part of any figure.
}

}  // namespace

int main(int argc, char** argv) {
  using namespace pulselane::Gauges;
  SDL_Window* window = OpenWindow();
  if (!window) {
    std::fprintf(stderr, "The floor cannot open its window: %s\n", SDL_GetError());
    End(EXIT_FAILURE);
  }
  SDL_GL_SetSwapInterval(0);
  UseProgram();
  UseBlendedTexture();
  ShowFrame(window);
  const double shownAt = NowMs();

  std::vector<double> frames(std::max(argc > 1 ? std::atoi(argv[1]) : 0, 1));
  for (double& frame : frames) {
    const double start = NowMs();
    ShowFrame(window);
    frame = NowMs() - start;
  }
  std::printf(R"({"shownAt": %f, "median": %f, "peak": %f, "device": "%s, SDL's %s driver"})", shownAt, Median(frames),
              PeakMegabytes(), glGetString(GL_RENDERER), SDL_GetCurrentVideoDriver());
  End(glGetError() == GL_NO_ERROR ? EXIT_SUCCESS : EXIT_FAILURE);
}
