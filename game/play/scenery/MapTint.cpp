/*
 * Reads, writes and fades one colour property of a material, the same for all callers, with every
 * fade lasting half a second.
 */
#include "game/play/scenery/MapTint.h"

#include "engine/render/Material.h"
#include "game/play/effects/Tools.h"
#include "game/play/run/Themes.h"

namespace pulselane::MapTint {
namespace {

constexpr PropertyId kTintColor = "_TintColor";
constexpr float kFadeSeconds = 0.5f;

}  // namespace

Color Get(const Material& material) { return material.GetColor(kTintColor); }

void Set(Material& material, Color color) { material.SetColor(kTintColor, color); }

void FadeTo(const std::shared_ptr<Material>& material, Color color) {
  Tools::FadeMatColor(material, color, kFadeSeconds, Set, Get);
}

void FadeToTheme(const std::shared_ptr<Material>& material, std::span<const Color> themeColors, int themeIndex) {
  // Theme 4 of three colours gives entry 1. The fallback colour is never used, as empty lists stop
  // here.
  if (!themeColors.empty()) FadeTo(material, ThemeColor(themeColors, themeIndex, {}));
}

}  // namespace pulselane::MapTint
