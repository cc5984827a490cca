/*
 * Gives an image its own copy of a light material and writes this component's fields to the
 * shader's properties. OnCreate finds the graphic and the sprite's area, which SetShader then
 * reads, so it has to run first. A field changed later reaches the material only at the next
 * SetShader call.
 */
#include "game/play/effects/FlowLight.h"

#include "base/reflection/TypeBuilder.h"
#include "engine/render/Material.h"
#include "engine/render/pictures/Sprite.h"
#include "engine/ui/graphics/Image.h"

namespace pulselane {
namespace {

constexpr float kClipSoftness = 10;

}  // namespace

void FlowLight::Describe(TypeBuilder<FlowLight>& type) {
  type.Base<Behaviour>()
      .Field("FlowTex", &FlowLight::FlowTex)
      .Field("TintCol", &FlowLight::TintCol)
      .Field("Speed", &FlowLight::Speed)
      .Field("Tiling", &FlowLight::Tiling)
      .Field("AmScale", &FlowLight::AmScale)
      .Field("Width", &FlowLight::Width)
      .Field("FlowMat", &FlowLight::FlowMat);
}

void FlowLight::OnCreate() {
  graphic_ = GetComponent<Graphic>();
  const auto image = graphic_.As<Image>();
  // Another kind of graphic keeps its material and the default spriteArea_, yet SetShader still
  // writes to it.
  if (!image) return;
  // Kept on purpose: a template without the light's material keeps the image's own rather than draw with none.
  if (FlowMat) image->SetMaterial(FlowMat->Copy());
  if (image->GetSprite()) spriteArea_ = image->GetSprite()->Uv();
}

void FlowLight::SetShader() {
  if (!graphic_ || !graphic_->GetMaterial()) return;
  Material& material = *graphic_->GetMaterial();
  material.SetTexture("_FlowTex", FlowTex);
  material.SetColor("_FlowlightColor", TintCol);
  material.SetFloat("_MoveSpeed", Speed);
  material.SetVector("_Tiling", {Tiling, 0, 0});
  material.SetFloat("_AmScale", AmScale);
  // The sprite's place within its texture: an area from (0.25, 0.5) to (0.5, 1) gives rates of
  // 0.25 and 0.5 and offsets of 0.25 and 0.5.
  material.SetFloat("_WidthRate", spriteArea_.Size().x);
  material.SetFloat("_HeightRate", spriteArea_.Size().y);
  material.SetFloat("_XOffset", spriteArea_.Min().x);
  material.SetFloat("_YOffset", spriteArea_.Min().y);
  material.SetFloat("_ClipSoftX", kClipSoftness);
  material.SetFloat("_ClipSoftY", kClipSoftness);
  material.SetFloat("_Width", Width);
}

}  // namespace pulselane
