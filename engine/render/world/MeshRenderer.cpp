/*
 * Keeps the shapes and the meshes built from them, one mesh per slot number, and hands every mesh
 * with its slot's material and the object's matrix to the painter.
 */
#include "engine/render/world/MeshRenderer.h"

#include <fmt/format.h>

#include "base/Error.h"
#include "base/reflection/TypeBuilder.h"
#include "engine/render/world/ScenePainter.h"
#include "engine/scene/Transform.h"

namespace pulselane {

void MeshRenderer::Describe(TypeBuilder<MeshRenderer>& type) {
  type.Base<Drawable>().Property("Shapes", &MeshRenderer::Shapes, &MeshRenderer::SetShapes);
}

void MeshRenderer::SetShapes(std::vector<Shape> shapes) {
  // Building into a local list leaves both members untouched when a shape throws. Slots below a
  // used one get a mesh too, so that index and slot agree: a lone shape in slot 2 gives three
  // meshes.
  std::vector<Mesh> meshes;
  for (const Shape& shape : shapes) {
    if (shape.Slot < 0 || shape.Slot >= kMaxSlots) {
      throw ArgumentError(fmt::format("A shape needs a Slot from 0 to {}.", kMaxSlots - 1));
    }
    while (std::ssize(meshes) <= shape.Slot) meshes.push_back(Mesh::Build(shapes, meshes.size()));
  }
  shapes_ = std::move(shapes);
  meshes_ = std::move(meshes);
}

void MeshRenderer::Submit(ScenePainter& painter) {
  const Matrix4& toWorld = GetTransform()->LocalToWorld();
  for (std::size_t slot = 0; slot < meshes_.size(); ++slot) painter.Add(meshes_[slot], toWorld, MaterialToDraw(slot));
}

}  // namespace pulselane
