#pragma once

#include <vector>

#include "game/play/scenery/BaseMap.h"

namespace pulselane {

class UVMover;

/// A map whose surfaces stand still while their textures scroll.
class UVMap : public BaseMap {
 public:
  static void Describe(TypeBuilder<UVMap>& type);

  void OnColorThemeChanged(int index) override;
  void OnGameStateChanged(GameState state) override;

  std::vector<Handle<UVMover>> UVMovers;
  /// Multiplies the speeds of all movers, once, on creation.
  float MoveSpeed = 1;

 protected:
  void OnCreate() override;
  void Update() override;

 private:
  int themeIndex_ = 0;
};

}  // namespace pulselane
