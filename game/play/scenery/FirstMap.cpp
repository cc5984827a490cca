/*
 * Scrolls two copies of a scene section along z and tints their materials by theme, game state and
 * distance. On creation the section is copied, the materials are sorted by name, and only then is
 * the run joined, since joining calls the listeners at once. Each frame moves the leading section,
 * which carries the trailing one, and then rewrites the alpha of the parts. The last state and
 * theme are remembered, so that a theme chosen during drop time shows when normal time returns.
 */
#include "game/play/scenery/FirstMap.h"

#include <algorithm>

#include "base/reflection/TypeBuilder.h"
#include "engine/host/Clock.h"
#include "engine/render/world/Drawable.h"
#include "framework/services/scene/TransformExtension.h"
#include "game/play/scenery/MapTint.h"

namespace pulselane {
namespace {

constexpr std::string_view kBackgroundName = "beijing (Instance)";
// A name's position here is its kind: it indexes `parts_` and the colour arrays below, so all of
// them must keep the same order. Names are compared whole, suffix included.
constexpr std::array<std::string_view, 3> kPartNames = {"jiazi1 (Instance)", "jiazi2 (Instance)", "jiazi3 (Instance)"};
/// Parts this far from the player are invisible.
constexpr float kFadeDistance = 30;

}  // namespace

void FirstMap::Describe(TypeBuilder<FirstMap>& type) {
  type.Base<BaseMap>()
      .Field("firstScene", &FirstMap::firstScene)
      .Field("firstSceneHangPoint", &FirstMap::firstSceneHangPoint)
      .Field("moveSpeed", &FirstMap::moveSpeed)
      .Field("BeijingColors", &FirstMap::BeijingColors)
      .Field("Jiadzi1Colors", &FirstMap::Jiadzi1Colors)
      .Field("Jiazi2Colors", &FirstMap::Jiazi2Colors)
      .Field("Jiazi3Colors", &FirstMap::Jiazi3Colors)
      .Field("BeijingDropColor", &FirstMap::BeijingDropColor)
      .Field("Jiazi1DropColor", &FirstMap::Jiazi1DropColor)
      .Field("Jiazi2DropColor", &FirstMap::Jiazi2DropColor)
      .Field("Jiazi3DropColor", &FirstMap::Jiazi3DropColor)
      .Field("GameEndHide", &FirstMap::GameEndHide);
}

void FirstMap::OnCreate() {
  leading_ = {firstScene, firstSceneHangPoint};
  // The copy must exist before `InitMat` gathers the renderers, or its materials would be neither
  // tinted nor faded.
  CopySection();
  InitMat();
  BaseMap::OnCreate();
  PrepareDropTimeShow([show = DropTimeShow] { show->SetActive(false); });
}

void FirstMap::CopySection() {
  trailing_.Root = Instantiate(firstScene, firstSceneHangPoint);
  trailing_.Root->SetLocalPosition({});
  // The copy's far end is found by the path that leads from the original section to its own.
  trailing_.HangPoint = trailing_.Root->Find(TransformExtension::GetPathFromTarget(firstSceneHangPoint, firstScene));
}

void FirstMap::InitMat() {
  for (const auto& renderer : Owner().GetComponentsInChildren<Drawable>()) {
    const std::shared_ptr<Material> own = renderer->GetMaterial();
    if (own->Name() == kBackgroundName) {
      if (!background_) background_ = own;
      renderer->SetMaterial(background_);
    } else if (const auto kind = std::ranges::find(kPartNames, own->Name()); kind != kPartNames.end()) {
      // The alpha is read now, before the distance fade starts to write over it.
      parts_[kind - kPartNames.begin()].push_back({renderer->GetTransform(), own, MapTint::Get(*own).a});
    }
  }
  // Theme 0 holds until the run reports its own, and stays if there is no run.
  ChangeMatColor(0);
}

void FirstMap::Update() {
  Scroll();
  FadePartsWithDistance();
}

void FirstMap::Scroll() {
  leading_.Root->SetPosition(leading_.Root->Position() - Vector3(0, 0, moveSpeed * Clock::DeltaTime()));
  if (leading_.HangPoint->Position().z > 0) return;

  // The trailing section is freed first; otherwise the old leader would be hung beneath its own
  // descendant. After the swap it goes to the far end of the new leader.
  trailing_.Root->SetParent(leading_.Root->Parent());
  std::swap(leading_, trailing_);
  trailing_.Root->SetParent(leading_.HangPoint);
  trailing_.Root->SetLocalPosition({});
}

void FirstMap::FadePartsWithDistance() {
  for (const std::vector<Part>& kind : parts_) {
    if (kind.empty()) continue;
    // The first part of a kind gives the colour for all of them; only the alpha differs from part
    // to part.
    const Color color = MapTint::Get(*kind.front().Look);
    for (const Part& part : kind) {
      // With a full alpha of 0.8, a part at z = 15 or -15 has nearness 0.5 and alpha 0.4; from 30
      // on it stays at 0.
      const float nearness = Clamp01(1 - std::abs(part.Place->Position().z) / kFadeDistance);
      MapTint::Set(*part.Look, color.WithAlpha(part.FullAlpha * nearness));
    }
  }
}

void FirstMap::OnColorThemeChanged(int index) {
  themeIndex_ = index;
  if (gameState_ != GameState::DropTime) ChangeMatColor(index);
}

void FirstMap::OnGameStateChanged(GameState state) {
  gameState_ = state;
  if (state == GameState::End) {
    for (const auto& object : GameEndHide) object->SetActive(false);
  } else if (state == GameState::DropTime) {
    ChangeMatColorToDropDown();
    DropTimeGoShow();
  } else if (state == GameState::NormalTime) {
    // Brings back the theme's colours after drop time, including a theme that changed meanwhile.
    ChangeMatColor(themeIndex_);
  }
}

// The parts take the background's entry, whose list is the shortest: theme 4 of three background colours is entry 1
// of every list. Kept on purpose: a part list shorter than that still cycles by its own length, rather than read past
// its end.
void FirstMap::ChangeMatColor(int index) {
  // Without background colours the index passes unchanged, and each part list cycles by its own
  // length alone.
  if (!BeijingColors.empty()) index %= static_cast<int>(BeijingColors.size());
  if (background_) MapTint::FadeToTheme(background_, BeijingColors, index);
  const std::span<const Color> colors[kPartKinds] = {Jiadzi1Colors, Jiazi2Colors, Jiazi3Colors};
  for (int kind = 0; kind < kPartKinds; ++kind) {
    for (const Part& part : parts_[kind]) MapTint::FadeToTheme(part.Look, colors[kind], index);
  }
}

void FirstMap::ChangeMatColorToDropDown() {
  if (background_) MapTint::FadeTo(background_, BeijingDropColor);
  const Color colors[kPartKinds] = {Jiazi1DropColor, Jiazi2DropColor, Jiazi3DropColor};
  for (int kind = 0; kind < kPartKinds; ++kind) {
    for (const Part& part : parts_[kind]) MapTint::FadeTo(part.Look, colors[kind]);
  }
}

}  // namespace pulselane
