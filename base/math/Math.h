#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace pulselane {

template <class T>
class TypeBuilder;

// Vectors start at zero, quaternions and matrices at the identity.
using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Quaternion = glm::quat;
using Matrix4 = glm::mat4;

/// A colour with straight alpha, each channel from 0 to 1.
struct Color {
  float r = 0, g = 0, b = 0, a = 1;

  static constexpr Color White() { return {1, 1, 1, 1}; }
  static constexpr Color Black() { return {0, 0, 0, 1}; }
  static constexpr Color Clear() { return {0, 0, 0, 0}; }

  /// Reads "#rgb", "#rgba", "#rrggbb" or "#rrggbbaa".
  static std::optional<Color> FromHex(std::string_view text);

  constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
  constexpr Color operator*(const Color& tint) const { return {r * tint.r, g * tint.g, b * tint.b, a * tint.a}; }
  bool operator==(const Color&) const = default;
};

/// A colour of four bytes.
struct Color32 {
  std::uint8_t r = 0, g = 0, b = 0, a = 255;

  bool operator==(const Color32&) const = default;
};

/// An upright rectangle, given by its lower left corner and its size.
struct Rect {
  float x = 0, y = 0, width = 0, height = 0;

  static Rect FromCorners(Vector2 min, Vector2 max) { return {min.x, min.y, max.x - min.x, max.y - min.y}; }

  Vector2 Min() const { return {x, y}; }
  Vector2 Max() const { return {x + width, y + height}; }
  Vector2 Size() const { return {width, height}; }
  Vector2 Center() const { return {x + width / 2, y + height / 2}; }
  bool Contains(Vector2 point) const {
    return point.x >= x && point.x < x + width && point.y >= y && point.y < y + height;
  }
  bool Overlaps(const Rect& other) const {
    return other.x < x + width && x < other.x + other.width && other.y < y + height && y < other.y + other.height;
  }
  bool operator==(const Rect&) const = default;
};

/// An axis-aligned box.
struct Bounds {
  Vector3 center, size;

  Vector3 Min() const { return center - size / 2.f; }
  Vector3 Max() const { return center + size / 2.f; }
  bool operator==(const Bounds&) const = default;
};

/// Distances inward from the four sides of a rectangle.
struct RectOffset {
  int left = 0, right = 0, top = 0, bottom = 0;

  bool operator==(const RectOffset&) const = default;
};

/// Holds a value to 0..1. What is not a number becomes 0.
constexpr float Clamp01(float value) { return value > 0 ? (value < 1 ? value : 1) : 0; }

/// The point at fraction `t` of the way, with `t` held to 0..1.
template <class T>
T Lerp(const T& from, const T& to, float t) {
  return glm::mix(from, to, Clamp01(t));
}
inline Color Lerp(const Color& from, const Color& to, float t) {
  return {Lerp(from.r, to.r, t), Lerp(from.g, to.g, t), Lerp(from.b, to.b, t), Lerp(from.a, to.a, t)};
}

inline Color32 ToColor32(const Color& color) {
  // NOLINTNEXTLINE(bugprone-incorrect-roundings): never negative, and lround would cost a call for every texel
  const auto byte = [](float channel) { return static_cast<std::uint8_t>(Clamp01(channel) * 255 + 0.5f); };
  return {byte(color.r), byte(color.g), byte(color.b), byte(color.a)};
}
inline Color ToColor(Color32 color) { return {color.r / 255.f, color.g / 255.f, color.b / 255.f, color.a / 255.f}; }

/// The rotation by these angles in degrees, about z first, then x, then y.
Quaternion FromEuler(Vector3 degrees);

/// The angles that `FromEuler` turns into this rotation, each from 0 up to 360.
Vector3 ToEuler(const Quaternion& rotation);
/// The same from -180 up to 180, so that blending from them to small angles takes the short way round.
Vector3 ToSignedEuler(const Quaternion& rotation);

void Describe(TypeBuilder<Vector2>& type);
void Describe(TypeBuilder<Vector3>& type);
void Describe(TypeBuilder<Vector4>& type);
void Describe(TypeBuilder<Quaternion>& type);
void Describe(TypeBuilder<Color>& type);
void Describe(TypeBuilder<Color32>& type);
void Describe(TypeBuilder<Rect>& type);
void Describe(TypeBuilder<Bounds>& type);
void Describe(TypeBuilder<RectOffset>& type);

}  // namespace pulselane
