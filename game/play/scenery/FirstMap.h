#pragma once

#include <array>
#include <memory>
#include <vector>

#include "game/play/scenery/BaseMap.h"

namespace pulselane {

class Material;

/// The endless corridor: a section and its copy, which take turns to hang at each other's far end.
///
/// The name of a renderer's material says how it is coloured. "beijing" is the background; "jiazi1", "jiazi2" and
/// "jiazi3" are three kinds of part, which also fade with their distance from the player. Others are left alone.
class FirstMap : public BaseMap {
 public:
  static void Describe(TypeBuilder<FirstMap>& type);

  void OnColorThemeChanged(int index) override;
  void OnGameStateChanged(GameState state) override;

  Handle<Transform> firstScene;
  /// The far end of `firstScene`, and a descendant of it.
  Handle<Transform> firstSceneHangPoint;
  /// In world units a second.
  float moveSpeed = 0.015f;

  /// One colour for each theme.
  std::vector<Color> BeijingColors;
  std::vector<Color> Jiadzi1Colors;
  std::vector<Color> Jiazi2Colors;
  std::vector<Color> Jiazi3Colors;
  Color BeijingDropColor;
  Color Jiazi1DropColor;
  Color Jiazi2DropColor;
  Color Jiazi3DropColor;

  /// Hidden when the song ends.
  std::vector<Handle<SceneObject>> GameEndHide;

 protected:
  void OnCreate() override;
  void Update() override;

 private:
  static constexpr int kPartKinds = 3;

  struct Section {
    Handle<Transform> Root;
    Handle<Transform> HangPoint;
  };

  struct Part {
    Handle<Transform> Place;
    std::shared_ptr<Material> Look;
    /// Its alpha beside the player.
    float FullAlpha;
  };

  void CopySection();
  void InitMat();
  void Scroll();
  void FadePartsWithDistance();
  void ChangeMatColor(int index);
  void ChangeMatColorToDropDown();

  Section leading_;
  Section trailing_;
  /// Shared by all background renderers, so that one fade recolours them.
  std::shared_ptr<Material> background_;
  std::array<std::vector<Part>, kPartKinds> parts_;
  GameState gameState_ = GameState::NormalTime;
  int themeIndex_ = 0;
};

}  // namespace pulselane
