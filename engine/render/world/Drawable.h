#pragma once

#include <memory>
#include <span>
#include <vector>

#include "engine/render/Material.h"
#include "engine/scene/Component.h"

namespace pulselane {

class ScenePainter;

/// A component that the camera sees, and the materials that it is drawn with.
class Drawable : public Component {
 public:
  using Materials = std::vector<std::shared_ptr<Material>>;

  static void Describe(TypeBuilder<Drawable>& type);
  /// The enabled ones on active objects, in the order in which they became so.
  static std::span<Drawable* const> Shown();

  /// The first material, as this component's own: a shared one is first replaced by a copy named "name (Instance)".
  const std::shared_ptr<Material>& GetMaterial() { return OwnMaterial(0); }
  /// Every slot's material, as this component's own.
  const Materials& GetMaterials();
  /// A material that is given this way counts as the component's own, even if others are given it too.
  void SetMaterial(std::shared_ptr<Material> material);
  void SetMaterials(Materials materials);

  /// The materials as they are, never copied. A slot may be empty, and is then drawn plain white.
  const std::shared_ptr<Material>& SharedMaterial() const { return materials_.front(); }
  const Materials& SharedMaterials() const { return materials_; }
  void SetSharedMaterial(std::shared_ptr<Material> material);
  void SetSharedMaterials(Materials materials);

  /// Hands the painter what there is to see in this frame.
  virtual void Submit(ScenePainter& painter) = 0;

 protected:
  void OnEnable() override;
  void OnDisable() override;

  const Material& MaterialToDraw(std::size_t slot) const;

 private:
  const std::shared_ptr<Material>& OwnMaterial(std::size_t slot);

  Materials materials_{1};
  std::vector<bool> owned_{false};
};

}  // namespace pulselane
