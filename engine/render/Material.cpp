/*
 * Stores a material's named properties and routes the well-known names to public fields. Colours
 * and textures under those names go to Tint and MainTexture; the rest live in a small list that is
 * searched from the front. An entry has room for both a vector and a texture, so one name can
 * carry each without disturbing the other.
 */
#include "engine/render/Material.h"

#include <algorithm>

#include "base/reflection/TypeBuilder.h"
#include "engine/render/ColorVector.h"
#include "engine/render/pictures/Texture.h"

namespace pulselane {
namespace {

constexpr PropertyId kColor = "_Color";
constexpr PropertyId kTintColor = "_TintColor";
constexpr PropertyId kMainTexture = "_MainTex";

bool NamesTint(PropertyId id) { return id == kColor || id == kTintColor; }

}  // namespace

void Material::Describe(TypeBuilder<Material>& type) {
  type.Base<Asset>()
      .Property("Name", &Material::Name, &Material::SetName)
      .Field("Shader", &Material::Shader)
      .Field("Blend", &Material::Blend)
      .Field("Tint", &Material::Tint)
      .Field("MainTexture", &Material::MainTexture)
      .Field("TextureOffset", &Material::TextureOffset)
      .Field("TextureScale", &Material::TextureScale)
      .Field("Order", &Material::Order)
      .Field("Fog", &Material::Fog);
}

// Copies the property list but only the pointers to textures, so both materials show the same
// pictures.
std::shared_ptr<Material> Material::Copy() const { return std::make_shared<Material>(*this); }

Color Material::GetColor(PropertyId id) const { return NamesTint(id) ? Tint : ToColor(GetVector(id)); }

void Material::SetColor(PropertyId id, Color color) {
  if (NamesTint(id)) {
    Tint = color;
  } else {
    SetVector(id, ToVector(color));
  }
}

Vector4 Material::GetVector(PropertyId id) const {
  const Property* property = Find(id);
  return property ? property->Value : Vector4(0);
}

void Material::SetVector(PropertyId id, Vector4 vector) { FindOrAdd(id).Value = vector; }

std::shared_ptr<Texture> Material::GetTexture(PropertyId id) const {
  if (id == kMainTexture) return MainTexture;
  const Property* property = Find(id);
  return property ? property->Picture : nullptr;
}

// FindOrAdd() runs only for other names, so setting the main texture adds no entry.
void Material::SetTexture(PropertyId id, std::shared_ptr<Texture> texture) {
  (id == kMainTexture ? MainTexture : FindOrAdd(id).Picture) = std::move(texture);
}

// The pointer leads into the vector, so it must not be kept across a FindOrAdd(), which may
// reallocate.
const Material::Property* Material::Find(PropertyId id) const {
  const auto found = std::ranges::find(properties_, id, &Property::Id);
  return found != properties_.end() ? &*found : nullptr;
}

Material::Property& Material::FindOrAdd(PropertyId id) {
  const auto found = std::ranges::find(properties_, id, &Property::Id);
  // A new entry starts with a zero vector and no texture, so a name set only as a texture still
  // reads as zero.
  return found != properties_.end() ? *found : properties_.emplace_back(Property{id});
}

}  // namespace pulselane
