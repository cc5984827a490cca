#pragma once

#include "engine/ui/graphics/Graphic.h"

namespace pulselane {

/// Stretches a texture over its rectangle; without one it is a plain rectangle.
class RawImage : public Graphic {
 public:
  static void Describe(TypeBuilder<RawImage>& type);

  const std::shared_ptr<Texture>& GetTexture() const { return texture_; }
  void SetTexture(std::shared_ptr<Texture> texture) { texture_ = std::move(texture); }

  /// The part of the texture that is shown. Beyond 0..1 it repeats.
  Rect Uv{0, 0, 1, 1};

 protected:
  void Paint(Painter& painter, const Rect& rect) const override;

 private:
  std::shared_ptr<Texture> texture_;
};

}  // namespace pulselane
