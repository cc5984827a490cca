/*
 * Passes each frame, theme and state on to the movers, which do the scrolling and tinting, and
 * starts the drop time show itself.
 */
#include "game/play/scenery/UVMap.h"

#include "base/reflection/TypeBuilder.h"
#include "game/play/scenery/UVMover.h"

namespace pulselane {

void UVMap::Describe(TypeBuilder<UVMap>& type) {
  type.Base<BaseMap>().Field("UVMovers", &UVMap::UVMovers).Field("MoveSpeed", &UVMap::MoveSpeed);
}

void UVMap::OnCreate() {
  BaseMap::OnCreate();
  for (const auto& mover : UVMovers) {
    // Scaled in place, so this must run only once per mover; a mover listed twice would be scaled
    // twice.
    mover->HorizontalSpeed *= MoveSpeed;
    mover->VerticalSpeed *= MoveSpeed;
  }
  PrepareDropTimeShow();
}

void UVMap::Update() {
  for (const auto& mover : UVMovers) mover->GameUpdate();
}

void UVMap::OnColorThemeChanged(int index) {
  themeIndex_ = index;
  for (const auto& mover : UVMovers) mover->OnColorThemeChanged(index);
}

void UVMap::OnGameStateChanged(GameState state) {
  // The movers hear the state first: one still in drop time would ignore the theme sent below.
  for (const auto& mover : UVMovers) mover->OnGameStateChanged(state);
  if (state == GameState::DropTime) {
    DropTimeGoShow();
  } else if (state == GameState::NormalTime) {
    OnColorThemeChanged(themeIndex_);
  }
}

}  // namespace pulselane
