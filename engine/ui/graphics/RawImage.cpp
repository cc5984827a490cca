/*
 * Paints a single quad over the whole rectangle, with no slicing or fitting; the painter receives
 * a null texture when none is set.
 */
#include "engine/ui/graphics/RawImage.h"

#include "base/reflection/TypeBuilder.h"
#include "engine/render/pictures/Texture.h"

namespace pulselane {

void RawImage::Describe(TypeBuilder<RawImage>& type) {
  type.Base<Graphic>().Field("Texture", &RawImage::texture_).Field("Uv", &RawImage::Uv);
}

void RawImage::Paint(Painter& painter, const Rect& rect) const {
  painter.AddRect(rect, GetColor(), texture_.get(), Uv);
}

}  // namespace pulselane
