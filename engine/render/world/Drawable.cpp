/*
 * Keeps the list of enabled drawables and decides, slot by slot, whether a material is shared or
 * the component's own. A flag for each slot runs parallel to the materials, and both change
 * together. Asking for an own material copies a shared one in place, so the shared getters return
 * the copy from then on.
 */
#include "engine/render/world/Drawable.h"

#include "base/Global.h"
#include "base/reflection/TypeBuilder.h"

namespace pulselane {
namespace {

using ShownDrawables = Global<std::vector<Drawable*>>;
using PlainMaterial = Global<Material, Drawable>;

constexpr std::string_view kOwnSuffix = " (Instance)";

}  // namespace

void Drawable::Describe(TypeBuilder<Drawable>& type) {
  type.Base<Component>()
      .Property("Materials", &Drawable::SharedMaterials, &Drawable::SetSharedMaterials)
      .Property("Material", &Drawable::SharedMaterial, &Drawable::SetSharedMaterial, NotCloned());
}

std::span<Drawable* const> Drawable::Shown() { return ShownDrawables::Get(); }

const Drawable::Materials& Drawable::GetMaterials() {
  for (std::size_t slot = 0; slot < materials_.size(); ++slot) OwnMaterial(slot);
  return materials_;
}

void Drawable::SetMaterial(std::shared_ptr<Material> material) {
  SetSharedMaterial(std::move(material));
  owned_.front() = true;
}

void Drawable::SetMaterials(Materials materials) {
  SetSharedMaterials(std::move(materials));
  // The shared setter has just cleared every flag, so flipping them marks every slot as owned.
  owned_.flip();
}

void Drawable::SetSharedMaterial(std::shared_ptr<Material> material) {
  materials_.front() = std::move(material);
  owned_.front() = false;
}

void Drawable::SetSharedMaterials(Materials materials) {
  materials_ = std::move(materials);
  // At least one slot must remain, since the single-material methods use the front without
  // looking.
  if (materials_.empty()) materials_.emplace_back();
  owned_.assign(materials_.size(), false);
}

void Drawable::OnEnable() { ShownDrawables::Get().push_back(this); }

void Drawable::OnDisable() {
  if (auto* shown = ShownDrawables::Find()) std::erase(*shown, this);
}

const Material& Drawable::MaterialToDraw(std::size_t slot) const {
  return slot < materials_.size() && materials_[slot] ? *materials_[slot] : PlainMaterial::Get();
}

const std::shared_ptr<Material>& Drawable::OwnMaterial(std::size_t slot) {
  std::shared_ptr<Material>& material = materials_[slot];
  // An empty slot is filled even when flagged as owned, with a copy of the plain material.
  if (material && owned_[slot]) return material;
  material = MaterialToDraw(slot).Copy();
  // A copy of "Steel (Instance)" keeps that name instead of gaining a second suffix.
  if (!material->Name().ends_with(kOwnSuffix)) material->SetName(material->Name() + std::string(kOwnSuffix));
  owned_[slot] = true;
  return material;
}

}  // namespace pulselane
