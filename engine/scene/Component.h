#pragma once

#include <string>

#include "base/object/Handle.h"
#include "base/reflection/Type.h"

namespace pulselane {

class SceneObject;
class Transform;

/// Marks a described member that `Instantiate` does not copy, because it is derived from others or is run-time state.
class NotCloned : public Attribute {};

/// One aspect of a scene object. Its constructor and its property setters also run for templates, which are in no
/// scene: whatever touches the world belongs in the hooks. A hook's failure is logged and the engine goes on.
class Component : public Entity {
 public:
  static void Describe(TypeBuilder<Component>& type);

  Handle<SceneObject> GetSceneObject() const;
  Handle<Transform> GetTransform() const;

  /// The name of its scene object.
  const std::string& Name() const;
  std::string ToString() const override;

  // Shorthands for those of the scene object; defined in SceneObject.h.
  template <class T>
  Handle<T> GetComponent() const;
  template <class T>
  Handle<T> GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  Handle<T> GetComponentInParent() const;

  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);

  /// True from `OnEnable` to `OnDisable`.
  bool IsActiveAndEnabled() const { return running_; }

 protected:
  /// Once, when every field of the tree is set; whether or not the object is active.
  virtual void OnCreate() {}
  /// Whenever it becomes both enabled and active in the hierarchy, and whenever that ends.
  virtual void OnEnable() {}
  virtual void OnDisable() {}
  /// Once, after `OnDisable`, while the handles of its object, its parents and its children still work.
  virtual void OnDestroy() {}

  /// Its object has another parent.
  virtual void OnParentChanged() {}
  /// A direct child came, went, moved among its siblings, or was activated or deactivated.
  virtual void OnChildrenChanged() {}
  /// Its object's rectangle has another size or pivot.
  virtual void OnRectSizeChanged() {}
  /// The same has happened to a direct child.
  virtual void OnChildResized() {}

  /// Its scene object. Throws `NullReferenceError` once destroyed.
  SceneObject& Owner() const;

 private:
  friend class Behaviour;
  friend class RectTransform;
  friend class Scene;
  friend class SceneObject;
  friend class Transform;

  void Create();
  void RefreshRunning();
  void TearDown();
  virtual void RunningChanged() {}

  SceneObject* owner_ = nullptr;
  bool enabled_ = true;
  bool created_ = false;
  bool running_ = false;
  bool dying_ = false;
};

}  // namespace pulselane
