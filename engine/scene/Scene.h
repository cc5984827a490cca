#pragma once

#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "engine/scene/SceneObject.h"

namespace pulselane {

/// Owns every live scene object. Loading a scene file adds objects to it, after `Unload` unless the load is additive.
class Scene {
 public:
  static Scene& Get();

  std::size_t ObjectCount() const { return objects_.size(); }

  /// The first active object with this name, depth first. Objects hidden from queries are left out here and below.
  Handle<SceneObject> Find(std::string_view name) const;

  /// The first component that is a `T` on an active object, depth first, leaving out the roots hidden from queries.
  template <class T>
  Handle<T> FindComponent() const {
    for (const Transform* root : roots_) {
      if (!root->Owner().ActiveSelf() || root->Owner().IsHiddenFromQueries()) continue;
      if (auto found = root->GetComponentInChildren<T>()) return found;
    }
    return nullptr;
  }

  /// Destroys, at once, all but the roots that are kept across scenes.
  void Unload();

  /// Destroys everything, the newest root first, and frees it.
  void Clear();

  /// Carries out the destructions that are due, and frees what was destroyed during the frame.
  void EndFrame();

 private:
  friend class SceneObject;
  friend class Transform;
  friend void Destroy(const Handle<Entity>&, float);
  friend void DestroyImmediate(const Handle<Entity>&);

  struct Doomed {
    Handle<Entity> Target;
    double Due;
  };

  SceneObject& Adopt(std::shared_ptr<SceneObject> object);
  void Release(SceneObject& object);
  void DestroyLater(const Handle<Entity>& target, float delay);
  static void DestroyNow(Entity& target);
  void FreeDestroyed();

  std::vector<std::shared_ptr<SceneObject>> objects_;
  std::vector<Transform*> roots_;
  std::vector<Doomed> doomed_;
  std::vector<std::shared_ptr<Entity>> graveyard_;
};

}  // namespace pulselane
