#include "base/math/Math.h"

#include <charconv>
#include <cmath>

#include "base/reflection/TypeBuilder.h"

namespace pulselane {
namespace {

/// "(1, 2.5, 3)": a record's fields in order.
std::string TupleText(const Any& value) {
  std::string text;
  for (const FieldInfo* field : value.GetType().Fields()) {
    text += (text.empty() ? "(" : ", ") + field->Get(value).ToString();
  }
  return text + ")";
}

template <class T>
void DescribeAxes(TypeBuilder<T>& type, const char* name) {
  type.Named(name).Text(TupleText).Field("x", &T::x).Field("y", &T::y);
  if constexpr (T::length() > 2) type.Field("z", &T::z);
  if constexpr (T::length() > 3) type.Field("w", &T::w);
}

template <class T>
void DescribeChannels(TypeBuilder<T>& type) {
  type.Text(TupleText).Field("r", &T::r).Field("g", &T::g).Field("b", &T::b).Field("a", &T::a);
}

}  // namespace

std::optional<Color> Color::FromHex(std::string_view text) {
  if (!text.starts_with('#')) return std::nullopt;
  text.remove_prefix(1);
  if (text.size() != 3 && text.size() != 4 && text.size() != 6 && text.size() != 8) return std::nullopt;

  const std::size_t digits = text.size() > 4 ? 2 : 1;
  float channels[] = {0, 0, 0, 1};
  for (float* channel = channels; !text.empty(); text.remove_prefix(digits)) {
    unsigned value = 0;
    const char* const first = &text.front();
    if (std::from_chars(first, first + digits, value, 16).ptr != first + digits) return std::nullopt;
    *channel++ = static_cast<float>(value) / (digits == 2 ? 255 : 15);
  }
  return Color{channels[0], channels[1], channels[2], channels[3]};
}

Quaternion FromEuler(Vector3 degrees) {
  const Vector3 angles = glm::radians(degrees);
  return glm::angleAxis(angles.y, Vector3(0, 1, 0)) * glm::angleAxis(angles.x, Vector3(1, 0, 0)) *
         glm::angleAxis(angles.z, Vector3(0, 0, 1));
}

Vector3 ToEuler(const Quaternion& rotation) {
  const glm::mat3 m = glm::mat3_cast(rotation);
  const float sinX = glm::clamp(-m[2][1], -1.f, 1.f);
  // Looking straight up or down, y and z turn about the same axis; y then takes all of it.
  const Vector3 angles = std::abs(sinX) > 0.99999f
                             ? Vector3(std::asin(sinX), std::atan2(-m[0][2], m[0][0]), 0)
                             : Vector3(std::asin(sinX), std::atan2(m[2][0], m[2][2]), std::atan2(m[0][1], m[1][1]));
  return glm::mod(glm::degrees(angles) + 360.f, 360.f);
}

Vector3 ToSignedEuler(const Quaternion& rotation) { return glm::mod(ToEuler(rotation) + 180.f, 360.f) - 180.f; }

void Describe(TypeBuilder<Vector2>& type) { DescribeAxes(type.Constructor<float, float>(), "Vector2"); }

void Describe(TypeBuilder<Vector3>& type) { DescribeAxes(type.Constructor<float, float, float>(), "Vector3"); }

void Describe(TypeBuilder<Vector4>& type) { DescribeAxes(type.Constructor<float, float, float, float>(), "Vector4"); }

void Describe(TypeBuilder<Quaternion>& type) { DescribeAxes(type, "Quaternion"); }

void Describe(TypeBuilder<Color>& type) { DescribeChannels(type); }

void Describe(TypeBuilder<Color32>& type) { DescribeChannels(type); }

void Describe(TypeBuilder<Rect>& type) {
  type.Text(TupleText)
      .Field("x", &Rect::x)
      .Field("y", &Rect::y)
      .Field("width", &Rect::width)
      .Field("height", &Rect::height);
}

void Describe(TypeBuilder<Bounds>& type) {
  type.Text(TupleText).Field("center", &Bounds::center).Field("size", &Bounds::size);
}

void Describe(TypeBuilder<RectOffset>& type) {
  type.Text(TupleText)
      .Field("left", &RectOffset::left)
      .Field("right", &RectOffset::right)
      .Field("top", &RectOffset::top)
      .Field("bottom", &RectOffset::bottom);
}

}  // namespace pulselane
