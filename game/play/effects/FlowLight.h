#pragma once

#include <memory>

#include "engine/scene/Behaviour.h"

namespace pulselane {

class Graphic;
class Material;
class Texture;

/// Runs a band of light across the UI image on its object. Without a graphic there, it does nothing.
class FlowLight : public Behaviour {
 public:
  static void Describe(TypeBuilder<FlowLight>& type);

  /// Writes the members below to the graphic's material. Call it after changing one.
  void SetShader();

  /// The band's picture; without one it is a soft stripe.
  std::shared_ptr<Texture> FlowTex;
  Color TintCol = Color::White();
  float Speed = 2;
  Vector2 Tiling{1, 1};
  /// The band's slant.
  float AmScale = 0.05f;
  float Width = 1;
  /// Each image gets a copy of it.
  std::shared_ptr<Material> FlowMat;

 protected:
  void OnCreate() override;
  void Start() override { SetShader(); }

 private:
  Handle<Graphic> graphic_;
  /// Where the sprite lies in its texture, in fractions of it.
  Rect spriteArea_{0, 0, 1, 1};
};

}  // namespace pulselane
