#pragma once

#include <array>

namespace pulselane {

/// The work that a fragment shader can be asked to do. There is a program for each combination that is drawn, because
/// on a software renderer every instruction is paid for at every pixel.
namespace ShaderFeature {
inline constexpr unsigned kTexture = 1;
/// Smooth lines and fog.
inline constexpr unsigned kScenery = 2;
inline constexpr unsigned kGrey = 4;
inline constexpr unsigned kFlowLight = 8;
/// The features that change nothing for a surface that does not need them.
inline constexpr unsigned kHarmless = kTexture | kScenery;
}  // namespace ShaderFeature

/// The engine's programs, compiled when they are first used.
class Shaders {
 public:
  /// Makes the program with these features current, and returns its name.
  unsigned Use(unsigned features);

 private:
  std::array<unsigned, 16> programs_{};
};

}  // namespace pulselane
