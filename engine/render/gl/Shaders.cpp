/*
 * Builds the engine's shader programs from one vertex and one fragment source, switching parts on
 * by preprocessor definitions. Use looks a program up by its feature bits, builds it on first
 * demand and makes it current.
 */
#include "engine/render/gl/Shaders.h"

#include <string>

#include <GLES3/gl3.h>
#include <fmt/format.h>

#include "base/Error.h"

namespace pulselane {
namespace {

// The attributes are the members of BatchVertex, which says what they hold.
constexpr const char* kVertexShader = R"(
layout(location = 0) in vec4 aPosition;
layout(location = 1) in vec4 aTint;
layout(location = 2) in vec4 aSurface;
layout(location = 3) in vec4 aLine;
out vec4 tint;
out vec4 surface;
out vec4 line;

void main() {
  gl_Position = aPosition;
  tint = aTint;
  surface = aSurface;
  line = aLine;
}
)";

// Colours stay premultiplied throughout, so the flow light and the fog are scaled by alpha before
// they mix in. An untextured vertex has surface.z at 1, and the max turns whatever was sampled
// into white. The default line (0, 1, 1, 0) gives a core of 1.5, clamped to 1, so an ordinary
// surface is covered fully.
constexpr const char* kFragmentShader = R"(
precision highp float;
uniform sampler2D mainTexture;
uniform vec3 fogColor;
in vec4 tint;
in vec4 surface;
in vec4 line;
out vec4 color;

#if FLOW_LIGHT
uniform sampler2D flowTexture;
uniform vec4 flowColor;
uniform vec4 spriteRect;
uniform vec4 flow;  // Tiling, the band's place, and its width.
uniform vec2 flowStyle;  // Slant, and whether there is a texture.

vec3 FlowLight() {
  vec2 at = (surface.xy - spriteRect.xy) / spriteRect.zw * flow.xy;
  float across = (fract(0.5 * (at.x - flowStyle.x * at.y - flow.z)) * 2.0 - 1.0) / flow.w;
  float band = max(1.0 - 4.0 * across * across, 0.0);
  vec3 light = mix(vec3(band * band), texture(flowTexture, vec2(across + 0.5, at.y)).rgb * sign(band), flowStyle.y);
  return light * flowColor.rgb * flowColor.a;
}
#endif

void main() {
  color = tint;
#if TEXTURE
  color *= max(texture(mainTexture, surface.xy), surface.z);
#endif
#if GREY
  color.rgb = vec3(dot(color.rgb, vec3(0.299, 0.587, 0.114)));
#endif
#if FLOW_LIGHT
  color.rgb += FlowLight() * color.a;
#endif
#if SCENERY
  // The share of the pixel that the line covers; one thinner than a pixel grows faint instead of breaking up.
  float away = abs(line.x);
  float core = clamp(min(line.y + 0.5 * line.z - away, 2.0 * line.y) / line.z, 0.0, 1.0);
  float halo = max(1.0 - away, 0.0);
  color *= mix(halo * halo * halo * line.w, 1.0, core);
  color.rgb = mix(fogColor * color.a, color.rgb, clamp(surface.w, 0.0, 1.0));
#endif
}
)";

// Deleting only marks the shader; it lives on while the program has it attached. A failed
// compilation is not looked at here, but shows when the program fails to link.
void Attach(GLuint program, GLenum stage, const std::string& source) {
  const GLuint shader = glCreateShader(stage);
  const char* text = source.c_str();
  glShaderSource(shader, 1, &text, nullptr);
  glCompileShader(shader);
  glAttachShader(program, shader);
  glDeleteShader(shader);
}

GLuint Build(unsigned features) {
  using namespace ShaderFeature;
  // Features of 3 define TEXTURE as 1, SCENERY as 2 and the rest as 0; #if takes any non-zero
  // value as true. The version line must come first in the source, so the preamble goes in front.
  const std::string preamble =
      fmt::format("#version 300 es\n#define TEXTURE {}\n#define SCENERY {}\n#define GREY {}\n#define FLOW_LIGHT {}\n",
                  features & kTexture, features & kScenery, features & kGrey, features & kFlowLight);
  const GLuint program = glCreateProgram();
  Attach(program, GL_VERTEX_SHADER, preamble + kVertexShader);
  Attach(program, GL_FRAGMENT_SHADER, preamble + kFragmentShader);
  glLinkProgram(program);

  GLint linked = GL_FALSE;
  glGetProgramiv(program, GL_LINK_STATUS, &linked);
  if (!linked) {
    char log[512] = {};
    glGetProgramInfoLog(program, sizeof log, nullptr, log);
    glDeleteProgram(program);
    throw NotSupportedError(fmt::format("The graphics driver rejects a shader: {}", log));
  }
  return program;
}

}  // namespace

unsigned Shaders::Use(unsigned features) {
  // Zero marks a slot not yet built, as OpenGL gives no program that name. Bits beyond the 16
  // combinations make `at` throw, and a failed build leaves the slot at zero, to be tried again on
  // the next call.
  unsigned& program = programs_.at(features);
  if (program == 0) program = Build(features);
  glUseProgram(program);
  return program;
}

}  // namespace pulselane
