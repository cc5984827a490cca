#pragma once

#include "base/object/Handle.h"
#include "engine/assets/Asset.h"

namespace pulselane {

class SceneObject;
class Transform;

/// A tree of scene objects to make copies of, read from a file as docs/templates.md describes.
class Template final : public Asset {
 public:
  /// Takes over the prototype.
  explicit Template(Handle<SceneObject> prototype);
  ~Template() override;

  static void Describe(TypeBuilder<Template>& type);

  /// The original, which stands outside the scene and runs no hooks. It lives as long as the template.
  const Handle<SceneObject>& Prototype() const { return prototype_; }

  /// A copy under `parent`, or at the scene's root. It does not depend on the template afterwards.
  Handle<SceneObject> Instantiate(const Handle<Transform>& parent = {}, bool keepWorldPlacement = false) const;

 private:
  Handle<SceneObject> prototype_;
};

}  // namespace pulselane
