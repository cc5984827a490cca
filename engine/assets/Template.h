#pragma once

#include <memory>

#include "engine/assets/Asset.h"
#include "engine/scene/SceneObject.h"

namespace pulselane {

/// A tree of scene objects to make copies of, read from a file as docs/templates.md describes.
class Template final : public Asset {
 public:
  explicit Template(std::shared_ptr<SceneObject> prototype) : prototype_(std::move(prototype)) {}

  static void Describe(TypeBuilder<Template>& type) { type.Base<Asset>(); }

  /// The original, which stands outside the scene and runs no hooks. It lives as long as the template.
  Handle<SceneObject> Prototype() const { return prototype_.get(); }

  /// A copy under `parent`, or at the scene's root. It does not depend on the template afterwards.
  Handle<SceneObject> Instantiate(const Handle<Transform>& parent = {}, bool keepWorldPlacement = false) const {
    return pulselane::Instantiate(Prototype(), parent, keepWorldPlacement);
  }

 private:
  std::shared_ptr<SceneObject> prototype_;
};

}  // namespace pulselane
