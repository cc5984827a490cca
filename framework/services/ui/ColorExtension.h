#pragma once

#include <string_view>

#include "base/math/Math.h"

/// Colours from text.
namespace pulselane::ColorExtension {

inline constexpr Color White = Color::White();

/// Reads "#C5563CFF" and its shorter forms, or a basic HTML colour name. Anything else is opaque black.
Color HtmlStringToColor(std::string_view htmlString);

void Example();

}  // namespace pulselane::ColorExtension
