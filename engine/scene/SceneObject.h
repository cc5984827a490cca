#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"

namespace pulselane {

/// A named node of the scene: a transform and the components on it. Main thread only.
///
/// A prototype is an object tree outside the scene, which exists only to be instantiated. It is never active in the
/// hierarchy, and its components get no hooks.
class SceneObject final : public Entity {
 public:
  static void Describe(TypeBuilder<SceneObject>& type);

  /// A new, active object. `transformType` is `Transform` or `RectTransform`. Below a prototype, it is part of it.
  static Handle<SceneObject> Create(std::string name, const Handle<Transform>& parent = {},
                                    const Type& transformType = TypeOf<Transform>());

  /// The root of a prototype, which owns all that is created below it.
  static std::shared_ptr<SceneObject> CreatePrototype(std::string name,
                                                      const Type& transformType = TypeOf<Transform>());
  bool IsPrototype() const { return prototype_; }

  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  std::string ToString() const override { return name_; }

  const std::string& Tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }

  /// From 0 to 31; anything else is an `ArgumentOutOfRangeError`.
  int Layer() const { return layer_; }
  void SetLayer(int layer);
  /// The layer called "Default" or "UI"; -1 for any other name.
  static int LayerOf(std::string_view name);

  bool ActiveSelf() const { return activeSelf_; }
  /// Whether it and all its parents are active.
  bool ActiveInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);

  /// Spares this object, while it is a root, when the scene is replaced.
  void KeepAcrossScenes() { kept_ = true; }

  /// Leaves this object, and all below it, out of the scene's searches by name and by component: for the machinery
  /// that the engine and the framework keep in the scene.
  void HideFromQueries() { hidden_ = true; }
  bool IsHiddenFromQueries() const { return hidden_; }

  Handle<Transform> GetTransform() const { return transform_; }

  /// The descendant at a path; see `Transform::Find`.
  Handle<SceneObject> Find(std::string_view path) const;

  /// Adds a component and runs its `OnCreate` and `OnEnable`.
  template <std::derived_from<Component> T, class... Args>
  Handle<T> AddComponent(Args&&... args) {
    TypeOf<T>();  // so that it can be cloned and found by type
    const auto component = std::make_shared<T>(std::forward<Args>(args)...);
    AddComponent(component);
    return component.get();
  }
  Handle<Component> AddComponent(const Type& type);
  Handle<Component> AddComponent(std::shared_ptr<Component> component);

  /// All components, the transform first. For walks that add and destroy none.
  std::span<const std::shared_ptr<Component>> Components() const { return components_; }

  /// The first component that is a `T`, which may be an interface.
  template <class T>
  Handle<T> GetComponent() const {
    for (const auto& component : components_) {
      if (dynamic_cast<T*>(component.get())) return Handle<Component>(component.get()).As<T>();
    }
    return nullptr;
  }
  Handle<Component> GetComponent(const Type& type) const;

  /// The first on this object or below it, depth first.
  template <class T>
  Handle<T> GetComponentInChildren(bool includeInactive = false) const {
    if (auto own = GetComponent<T>()) return own;
    for (const Transform* child : Children()) {
      if (!includeInactive && !child->Owner().activeSelf_) continue;
      if (auto found = child->Owner().GetComponentInChildren<T>(includeInactive)) return found;
    }
    return nullptr;
  }

  /// The first on this object or above it.
  template <class T>
  Handle<T> GetComponentInParent() const {
    auto own = GetComponent<T>();
    return own || !Parent() ? own : Parent()->GetComponentInParent<T>();
  }

  template <class T>
  std::vector<Handle<T>> GetComponents() const {
    std::vector<Handle<T>> found;
    Collect(found, false, false);
    return found;
  }

  template <class T>
  std::vector<Handle<T>> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<Handle<T>> found;
    Collect(found, true, includeInactive);
    return found;
  }

 private:
  friend class Cloner;
  friend class RectTransform;
  friend class Scene;
  friend class Transform;

  SceneObject() = default;

  /// An object with its transform, but no owner yet.
  static std::shared_ptr<SceneObject> Build(std::string name, Transform* parent, const Type& transformType,
                                            bool prototype);
  /// An object with its transform and its owner, which nobody has been told of.
  static SceneObject& CreateSilently(std::string name, Transform* parent, const Type& transformType);
  static void NotifyChildrenChanged(Transform* parent);

  SceneObject* Parent() const;
  std::span<Transform* const> Children() const { return transform_ ? transform_->Children() : std::span<Transform*>(); }

  template <class T>
  void Collect(std::vector<Handle<T>>& found, bool descend, bool includeInactive) const {
    for (const auto& component : components_) {
      if (auto match = Handle<Component>(component.get()).As<T>()) found.push_back(match);
    }
    if (!descend) return;
    for (const Transform* child : Children()) {
      if (includeInactive || child->Owner().activeSelf_) child->Owner().Collect(found, true, includeInactive);
    }
  }

  Component& Attach(std::shared_ptr<Component> component);
  /// Runs the creation hooks, then the enabling hooks, of trees that are fully built.
  static void Awaken(std::span<SceneObject* const> roots);
  void Notify(void (Component::*hook)());
  void RefreshActive();
  void PropagateActive(std::vector<Component*>& affected);
  void TearDown();
  void Remove(Component& component);
  void Bury(std::shared_ptr<Component> component);

  std::string name_;
  std::string tag_;
  Transform* transform_ = nullptr;
  std::vector<std::shared_ptr<Component>> components_;
  std::vector<std::shared_ptr<SceneObject>> prototypeParts_;
  std::size_t slot_ = 0;  // in the scene's list of objects
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
  bool prototype_ = false;
  bool kept_ = false;
  bool hidden_ = false;
  bool dying_ = false;
};

/// Destroys a scene object with all below it, or one component, at the end of this frame or of the one in which
/// `delay` seconds of game time have passed. Nothing happens for one that is gone already.
void Destroy(const Handle<Entity>& target, float delay = 0);

/// The same at once: the hooks run and the handles die now. The memory is still freed at the end of the frame.
void DestroyImmediate(const Handle<Entity>& target);

/// A copy of an object or a prototype with all below it, as the last child of `parent`. Described members that can be
/// written are copied, and handles into the tree lead into the copy. The creation hooks run last, parents first.
Handle<SceneObject> Instantiate(const Handle<SceneObject>& original, const Handle<Transform>& parent = {},
                                bool keepWorldPlacement = false);

/// Copies a component's whole object, and gives the copy's counterpart of the component.
Handle<Component> InstantiateComponent(const Component& original, const Handle<Transform>& parent,
                                       bool keepWorldPlacement);
template <std::derived_from<Component> T>
Handle<T> Instantiate(const Handle<T>& original, const Handle<Transform>& parent = {},
                      bool keepWorldPlacement = false) {
  return InstantiateComponent(*original, parent, keepWorldPlacement).template As<T>();
}

/// Copies each child of `group` as a root of the scene, all in one go, so that they may refer to each other.
std::vector<Handle<SceneObject>> InstantiateChildren(const Handle<SceneObject>& group);

template <class T>
Handle<T> Component::GetComponent() const {
  return Owner().GetComponent<T>();
}

template <class T>
Handle<T> Component::GetComponentInChildren(bool includeInactive) const {
  return Owner().GetComponentInChildren<T>(includeInactive);
}

template <class T>
Handle<T> Component::GetComponentInParent() const {
  return Owner().GetComponentInParent<T>();
}

}  // namespace pulselane
