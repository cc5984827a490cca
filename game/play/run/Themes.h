#pragma once

#include <span>

#include "base/math/Math.h"

namespace pulselane {

/// A theme's entry in an element's own list of colours, which cycles. An empty list gives `otherwise`.
inline Color ThemeColor(std::span<const Color> colors, int themeIndex, Color otherwise) {
  return colors.empty() ? otherwise : colors[static_cast<std::size_t>(themeIndex) % colors.size()];
}

}  // namespace pulselane
