/*
 * Finds a bar's outer rectangle and its image on first use and keeps both handles, so that later
 * calls skip the component lookup.
 */
#include "game/play/effects/SpectrumUI.h"

#include "base/reflection/TypeBuilder.h"
#include "engine/ui/graphics/Image.h"

namespace pulselane {

void SpectrumUI::Describe(TypeBuilder<SpectrumUI>& type) {
  type.Base<Component>().Field("MainBar", &SpectrumUI::MainBar).Field("ContainRect", &SpectrumUI::ContainRect);
}

Handle<RectTransform> SpectrumUI::RootRect() {
  // The fallback is stored in the described field itself, so `ContainRect` stays set after the
  // first call.
  if (!ContainRect) ContainRect = GetComponent<pulselane::RectTransform>();
  return ContainRect;
}

Handle<Image> SpectrumUI::SpectrumImage() {
  if (!image_) image_ = MainBar->GetComponent<Image>();
  return image_;
}

Color SpectrumUI::SpectrumColor() { return SpectrumImage()->GetColor(); }

void SpectrumUI::SetSpectrumColor(Color color) { SpectrumImage()->SetColor(color); }

}  // namespace pulselane
