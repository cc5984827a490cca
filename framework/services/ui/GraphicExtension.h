#pragma once

#include <concepts>

#include "engine/ui/graphics/Image.h"
#include "engine/ui/graphics/Label.h"

namespace pulselane {

/// Chainable changes of any graphic.
namespace GraphicExtension {

template <std::derived_from<Graphic> T>
Handle<T> ColorAlpha(const Handle<T>& graphic, float alpha) {
  graphic->SetColor(graphic->GetColor().WithAlpha(alpha));
  return graphic;
}

/// Sets the render tint, and leaves the graphic's own colour alone.
template <std::derived_from<Graphic> T>
Handle<T> ChangeColor(const Handle<T>& graphic, Color color) {
  graphic->SetRenderTint(color);
  return graphic;
}

void Example();

}  // namespace GraphicExtension

/// Chainable changes of an image.
namespace ImageExtension {

using GraphicExtension::ChangeColor;

inline Handle<Image> FillAmount(const Handle<Image>& image, float fillAmount) {
  image->SetFillAmount(fillAmount);
  return image;
}

/// These tint the image with its own colour, fully clear and fully opaque.
inline Handle<Image> ColorHide(const Handle<Image>& image) {
  return ChangeColor(image, image->GetColor().WithAlpha(0));
}
inline Handle<Image> ColorShow(const Handle<Image>& image) {
  return ChangeColor(image, image->GetColor().WithAlpha(1));
}

void Example();

}  // namespace ImageExtension

/// Chainable changes of a label.
namespace TextExtension {

using GraphicExtension::ChangeColor;

}  // namespace TextExtension
}  // namespace pulselane
