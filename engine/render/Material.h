#pragma once

#include <memory>
#include <vector>

#include "base/math/Math.h"
#include "engine/assets/Asset.h"
#include "engine/render/PropertyId.h"

namespace pulselane {

class Texture;

/// How a material colours its pixels.
enum class ShaderKind {
  Unlit,      ///< Texture times tint times vertex colour.
  Grey,       ///< The same without its hue.
  FlowLight,  ///< The same with a band of light running across it.
};

/// How those pixels combine with what is behind them.
enum class BlendMode { Alpha, Additive, Opaque };

/// How a surface is drawn. Copies are cheap, and those that differ only in tint or texture offset share a draw call.
class Material : public Asset {
 public:
  static void Describe(TypeBuilder<Material>& type);

  /// A material of the same name that can be changed without touching this one.
  std::shared_ptr<Material> Copy() const;

  /// Named properties. "_Color" and "_TintColor" both name Tint, and "_MainTex" names MainTexture. One that was never
  /// set reads as zero.
  Color GetColor(PropertyId id) const;
  void SetColor(PropertyId id, Color color);
  Vector4 GetVector(PropertyId id) const;
  void SetVector(PropertyId id, Vector4 vector);
  float GetFloat(PropertyId id) const { return GetVector(id).x; }
  void SetFloat(PropertyId id, float value) { SetVector(id, Vector4(value)); }
  std::shared_ptr<Texture> GetTexture(PropertyId id) const;
  void SetTexture(PropertyId id, std::shared_ptr<Texture> texture);

  ShaderKind Shader = ShaderKind::Unlit;
  BlendMode Blend = BlendMode::Alpha;
  /// The main colour.
  Color Tint{1, 1, 1, 1};
  std::shared_ptr<Texture> MainTexture;
  Vector2 TextureOffset{0, 0};
  Vector2 TextureScale{1, 1};
  /// Blended surfaces are drawn by ascending order, and within one order from far to near.
  int Order = 0;
  /// Whether the camera's fog applies.
  bool Fog = true;

 private:
  struct Property {
    PropertyId Id;
    Vector4 Value;
    std::shared_ptr<Texture> Picture;
  };

  const Property* Find(PropertyId id) const;
  Property& FindOrAdd(PropertyId id);

  std::vector<Property> properties_;
};

}  // namespace pulselane
