#pragma once

#include <memory>
#include <span>

#include "base/math/Math.h"

namespace pulselane {

class Material;

/// How every map changes colour: by fading the tint of its materials. Running fades are not stopped; the later wins.
namespace MapTint {

Color Get(const Material& material);
void Set(Material& material, Color color);

void FadeTo(const std::shared_ptr<Material>& material, Color color);
/// A list cycles by its own length. Kept on purpose: an empty one changes nothing, rather than divide by its length.
void FadeToTheme(const std::shared_ptr<Material>& material, std::span<const Color> themeColors, int themeIndex);

}  // namespace MapTint
}  // namespace pulselane
