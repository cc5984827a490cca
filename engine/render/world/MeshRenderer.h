#pragma once

#include <vector>

#include "engine/render/world/Drawable.h"
#include "engine/render/world/Mesh.h"
#include "engine/render/world/Shape.h"

namespace pulselane {

/// Shows shapes. However many there are, those of one material slot are merged, and sorted and culled as one.
class MeshRenderer : public Drawable {
 public:
  static constexpr int kMaxSlots = 16;

  static void Describe(TypeBuilder<MeshRenderer>& type);

  const std::vector<Shape>& Shapes() const { return shapes_; }
  /// Throws ArgumentError, and changes nothing, when a shape cannot be built.
  void SetShapes(std::vector<Shape> shapes);

  void Submit(ScenePainter& painter) override;

 private:
  std::vector<Shape> shapes_;
  std::vector<Mesh> meshes_;  ///< By slot.
};

}  // namespace pulselane
