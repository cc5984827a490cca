#pragma once

#include <memory>
#include <vector>

#include "engine/scene/Behaviour.h"
#include "game/play/run/GameState.h"

namespace pulselane {

class Drawable;
class Material;

/// Scrolls and tints one material of each of its renderers, as its `UVMap` tells it to.
class UVMover : public Behaviour {
 public:
  /// The colours of one material, one for each theme. Kept on purpose: named `ThemeColors`, as a type named `Colors`
  /// beside the field `Colors` would be hidden by it.
  struct ThemeColors {
    static void Describe(TypeBuilder<ThemeColors>& type);

    std::vector<pulselane::Color> Color;
  };

  static void Describe(TypeBuilder<UVMover>& type);

  /// Scrolls by one step, whatever the frame time.
  void GameUpdate();
  /// The first call makes the materials; until then nothing scrolls or changes colour.
  void OnColorThemeChanged(int index);
  void OnGameStateChanged(GameState state);
  /// Replaces each driven material by a copy.
  void GenMat();

  /// These four lists run side by side. Unless `Colors` is as long as `Renderers`, the colours never change.
  std::vector<Handle<Drawable>> Renderers;
  std::vector<int> MatIndex;
  std::vector<ThemeColors> Colors;
  std::vector<Color> DropColor;

  /// The texture offset that a step adds; the vertical one counts twice. Read when enabled, and again at the start.
  float HorizontalSpeed = 0;
  float VerticalSpeed = 0;

 protected:
  void OnEnable() override { ReadSpeeds(); }
  void Start() override { ReadSpeeds(); }

 private:
  void ReadSpeeds() { step_ = {HorizontalSpeed, 2 * VerticalSpeed}; }
  bool IsColored() const { return !materials_.empty() && Colors.size() == materials_.size(); }

  std::vector<std::shared_ptr<Material>> materials_;
  Vector2 offset_;
  Vector2 step_;
  GameState gameState_ = GameState::NormalTime;
  int themeIndex_ = 0;
};

}  // namespace pulselane
