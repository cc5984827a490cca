#pragma once

#include "base/math/Math.h"

namespace pulselane {

/// One of the two directions of the UI plane.
enum class Axis { Horizontal, Vertical };

/// The component of a vector that lies along an axis.
inline float& Along(Vector2& vector, Axis axis) { return axis == Axis::Horizontal ? vector.x : vector.y; }
inline float Along(const Vector2& vector, Axis axis) { return axis == Axis::Horizontal ? vector.x : vector.y; }
constexpr Axis Across(Axis axis) { return axis == Axis::Horizontal ? Axis::Vertical : Axis::Horizontal; }

inline constexpr Axis kBothAxes[] = {Axis::Horizontal, Axis::Vertical};

/// Where content sits in a box that is larger than it.
enum class Alignment { TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight };

/// The share of the spare room that lies to the left of the content, and above it.
inline Vector2 LeadingShare(Alignment alignment) {
  const int cell = static_cast<int>(alignment);
  return Vector2(cell % 3, cell / 3) / 2.f;
}

/// What two rectangles have in common; it has no area when they do not overlap.
inline Rect Intersection(const Rect& first, const Rect& second) {
  const Vector2 min = glm::max(first.Min(), second.Min());
  return Rect::FromCorners(min, glm::max(min, glm::min(first.Max(), second.Max())));
}

/// Grows a rectangle on every side, or shrinks it by a negative margin.
inline Rect Grown(const Rect& rect, Vector2 margin) {
  return Rect::FromCorners(rect.Min() - margin, rect.Max() + margin);
}

inline Rect Moved(const Rect& rect, Vector2 offset) {
  return {rect.x + offset.x, rect.y + offset.y, rect.width, rect.height};
}

/// The part of a transformation that acts in the UI plane.
struct PlaneMap {
  PlaneMap() = default;
  PlaneMap(const glm::mat2& linear, Vector2 origin) : Linear(linear), Origin(origin) {}
  explicit PlaneMap(const Matrix4& matrix) : Linear(matrix), Origin(matrix[3]) {}

  Vector2 operator()(Vector2 point) const { return Linear * point + Origin; }

  /// The smallest upright rectangle around the mapped one.
  Rect operator()(const Rect& rect) const {
    const Vector2 center = (*this)(rect.Center());
    const Vector2 reach = (glm::abs(Linear[0] * rect.width) + glm::abs(Linear[1] * rect.height)) / 2.f;
    return Rect::FromCorners(center - reach, center + reach);
  }

  /// The inverse of a map that flattens the plane gives points that are not numbers, which no rectangle contains.
  PlaneMap Inverse() const {
    const glm::mat2 inverse = glm::inverse(Linear);
    return {inverse, -(inverse * Origin)};
  }

  /// The map that applies `first`, then this one.
  PlaneMap After(const PlaneMap& first) const { return {Linear * first.Linear, (*this)(first.Origin)}; }

  glm::mat2 Linear{1};
  Vector2 Origin;
};

}  // namespace pulselane
