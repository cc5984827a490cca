#pragma once

#include "engine/ui/graphics/Graphic.h"

namespace pulselane {

class Sprite;

/// The way in which an image's fill amount uncovers it.
enum class FillMethod { None, Rightward, Leftward, Upward, Downward, Clockwise, Anticlockwise };

/// Shows a sprite, nine-sliced when it has a border, or without one a plain or rounded rectangle.
class Image : public Graphic {
 public:
  static void Describe(TypeBuilder<Image>& type);

  const std::shared_ptr<Sprite>& GetSprite() const { return sprite_; }
  void SetSprite(std::shared_ptr<Sprite> sprite) { sprite_ = std::move(sprite); }

  /// Held to 0..1; what is not a number becomes 0.
  float FillAmount() const { return fillAmount_; }
  void SetFillAmount(float amount) { fillAmount_ = Clamp01(amount); }

  /// The radial methods start at the top, and do not slice.
  FillMethod Fill = FillMethod::None;
  /// Rounds an image that has no sprite.
  float CornerRadius = 0;
  /// The UI units that a texel of the sprite's border takes.
  float BorderScale = 1;
  /// Fits the sprite into the rectangle without distorting it.
  bool PreserveAspect = false;

 protected:
  void Paint(Painter& painter, const Rect& rect) const override;

 private:
  std::shared_ptr<Sprite> sprite_;
  float fillAmount_ = 1;
};

}  // namespace pulselane
