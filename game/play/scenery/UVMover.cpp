#include "game/play/scenery/UVMover.h"

#include <algorithm>
#include <utility>

#include <fmt/format.h>

#include "base/Error.h"
#include "base/reflection/TypeBuilder.h"
#include "engine/render/world/Drawable.h"
#include "game/play/scenery/MapTint.h"

namespace pulselane {

void UVMover::ThemeColors::Describe(TypeBuilder<ThemeColors>& type) { type.Field("Color", &ThemeColors::Color); }

void UVMover::Describe(TypeBuilder<UVMover>& type) {
  type.Base<Behaviour>()
      .Field("Renderers", &UVMover::Renderers)
      .Field("MatIndex", &UVMover::MatIndex)
      .Field("Colors", &UVMover::Colors)
      .Field("DropColor", &UVMover::DropColor)
      .Field("HorizontalSpeed", &UVMover::HorizontalSpeed)
      .Field("VerticalSpeed", &UVMover::VerticalSpeed);
}

void UVMover::GameUpdate() {
  if (materials_.empty()) return;
  offset_ += step_;
  for (const auto& material : materials_) material->TextureOffset = offset_;
}

void UVMover::GenMat() {
  for (size_t i = 0; i < Renderers.size(); ++i) {
    Drawable::Materials slots = Renderers[i]->GetMaterials();
    // Kept on purpose: a template whose slots do not match is refused by name, rather than have a material read past
    // the list's end.
    if (i >= MatIndex.size() || MatIndex[i] < 0 || MatIndex[i] >= std::ssize(slots)) {
      throw ArgumentOutOfRangeError(fmt::format("MatIndex of {} names no material of renderer {}.", Owner().Name(), i));
    }
    std::shared_ptr<Material>& driven = slots[MatIndex[i]];
    driven = driven->Copy();
    materials_.push_back(driven);
    Renderers[i]->SetMaterials(std::move(slots));
  }
}

void UVMover::OnColorThemeChanged(int index) {
  themeIndex_ = index;
  if (materials_.empty()) GenMat();
  if (!IsColored() || gameState_ == GameState::DropTime) return;
  for (size_t i = 0; i < materials_.size(); ++i) MapTint::FadeToTheme(materials_[i], Colors[i].Color, index);
}

void UVMover::OnGameStateChanged(GameState state) {
  gameState_ = state;
  if (!IsColored()) return;
  if (state == GameState::NormalTime) {
    OnColorThemeChanged(themeIndex_);
  } else if (state == GameState::DropTime) {
    // Kept on purpose: a shorter list of drop colours tints only the first materials, rather than read past its end.
    const size_t count = std::min(materials_.size(), DropColor.size());
    for (size_t i = 0; i < count; ++i) MapTint::FadeTo(materials_[i], DropColor[i]);
  }
}

}  // namespace pulselane
