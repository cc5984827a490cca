#pragma once

#include "base/math/Math.h"

// Colours as the vectors that shaders and vertex arithmetic work with.

namespace pulselane {

inline Vector4 ToVector(const Color& color) { return {color.r, color.g, color.b, color.a}; }
inline Color ToColor(const Vector4& channels) { return {channels.r, channels.g, channels.b, channels.a}; }

/// Additive light is a colour with no alpha, so that it needs no blend mode of its own.
inline Vector4 Premultiplied(const Vector4& color, bool additive) {
  const float alpha = Clamp01(color.a);
  return {Vector3(color) * alpha, additive ? 0 : alpha};
}

}  // namespace pulselane
