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

void Example();

}  // namespace GraphicExtension

/// Chainable changes of an image.
namespace ImageExtension {

inline Handle<Image> FillAmount(const Handle<Image>& image, float fillamount) {
  image->SetFillAmount(fillamount);
  return image;
}

/// Sets the render tint, and leaves the image's own colour alone.
inline Handle<Image> ChangeColor(const Handle<Image>& image, Color color) {
  image->SetRenderTint(color);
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

/// Sets the render tint, and leaves the label's own colour alone.
template <std::derived_from<TextGraphic> T>
Handle<T> ChangeColor(const Handle<T>& text, Color color) {
  text->SetRenderTint(color);
  return text;
}

}  // namespace TextExtension
}  // namespace pulselane
