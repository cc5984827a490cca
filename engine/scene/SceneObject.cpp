/*
 * Builds scene objects, switches them on and off, and takes them apart. Creation is split in two:
 * `Build` and `CreateSilently` assemble an object and give it an owner, and `Awaken` then runs the
 * hooks, so that a whole tree can exist before the first hook sees it. Activity flows from parent
 * to child through `PropagateActive`, which collects the components affected for `RunPass` to
 * call. `TearDown` deactivates a tree, ends its components and children, and leaves the memory to
 * the scene's graveyard.
 */
#include "engine/scene/SceneObject.h"

#include <algorithm>

#include <fmt/format.h>

#include "base/Debug.h"
#include "base/Error.h"
#include "engine/scene/Scene.h"

namespace pulselane {
namespace {

constexpr int kLayerCount = 32;

/// Lists components first and calls them afterwards, because their hooks may change the hierarchy in any way. Nothing
/// is freed before the end of the frame, so the pointers stay good. Nested passes stack up in one list that is reused.
template <class Gather>
void RunPass(Gather gather, std::initializer_list<void (*)(Component&)> steps) {
  // Each pass owns the range from `begin` to `end`. A hook that starts another pass appends behind
  // `end`, and that pass shrinks the list back before it returns. The list may be reallocated
  // meanwhile, so elements are reached by index.
  static std::vector<Component*> stack;
  const std::size_t begin = stack.size();
  gather(stack);
  // A step is run on the whole list before the next step starts, so all listed components have had
  // `Create` before the first `RefreshRunning` of `Awaken`.
  for (const std::size_t end = stack.size(); const auto step : steps) {
    for (std::size_t index = begin; index < end; ++index) step(*stack[index]);
  }
  stack.resize(begin);
}

// Puts a parent's components before those of its children, which gives the hooks their order.
void ListTree(const SceneObject& object, std::vector<Component*>& list) {
  for (const auto& component : object.Components()) list.push_back(component.get());
  for (const Transform* child : object.GetTransform()->Children()) ListTree(child->Owner(), list);
}

}  // namespace

void SceneObject::Describe(TypeBuilder<SceneObject>& type) {
  type.Property("Name", &SceneObject::Name, &SceneObject::SetName)
      .Property("Tag", &SceneObject::Tag, &SceneObject::SetTag)
      .Property("Layer", &SceneObject::Layer, &SceneObject::SetLayer)
      .Property("ActiveSelf", &SceneObject::ActiveSelf)
      .Property("ActiveInHierarchy", &SceneObject::ActiveInHierarchy)
      .Property("Transform", &SceneObject::GetTransform)
      .Method("SetActive", &SceneObject::SetActive)
      .Method("Find", &SceneObject::Find)
      .Method("AddComponent", [](SceneObject& self, const Type& wanted) { return self.AddComponent(wanted); })
      .Method("GetComponent", [](SceneObject& self, const Type& wanted) { return self.GetComponent(wanted); })
      .StaticMethod("Create", [](std::string name) { return Create(std::move(name)); })
      .StaticMethod("Destroy", [](Handle<Entity> target) { Destroy(target); });
}

Handle<SceneObject> SceneObject::Create(std::string name, const Handle<Transform>& parent, const Type& transformType) {
  SceneObject* const object = &CreateSilently(std::move(name), parent.GetOptional(), transformType);
  Awaken({&object, 1});
  return object;
}

std::shared_ptr<SceneObject> SceneObject::CreatePrototype(std::string name, const Type& transformType) {
  return Build(std::move(name), nullptr, transformType, true);
}

std::shared_ptr<SceneObject> SceneObject::Build(std::string name, Transform* parent, const Type& transformType,
                                                bool prototype) {
  const auto transform = transformType.Create().As<std::shared_ptr<Transform>>();
  const std::shared_ptr<SceneObject> object(new SceneObject());
  object->name_ = std::move(name);
  object->prototype_ = prototype;
  object->transform_ = transform.get();
  // `Attach` sets the owner and must come before `Link`, which asks the owner whether it is a
  // prototype. For the same reason `prototype_` is set above.
  object->Attach(transform);
  transform->Link(parent);
  return object;
}

SceneObject& SceneObject::CreateSilently(std::string name, Transform* parent, const Type& transformType) {
  const bool prototype = parent && parent->Owner().prototype_;
  auto object = Build(std::move(name), parent, transformType, prototype);
  // A part of a prototype is owned by the object directly above it, so releasing the root releases
  // the tree. Other objects belong to the scene.
  return prototype ? *parent->Owner().prototypeParts_.emplace_back(std::move(object))
                   : Scene::Get().Adopt(std::move(object));
}

void SceneObject::Awaken(std::span<SceneObject* const> roots) {
  // Only the first root is checked, so the roots must be all prototypes or all scene objects.
  if (roots.empty() || roots.front()->prototype_) return;
  // Settles `activeInHierarchy_` throughout the trees before the creation hooks run.
  for (SceneObject* root : roots) root->RefreshActive();
  RunPass(
      [&](auto& list) {
        for (const SceneObject* root : roots) ListTree(*root, list);
      },
      {[](Component& component) { component.Create(); }, [](Component& component) { component.RefreshRunning(); }});
  for (const SceneObject* root : roots) {
    // A hook may have destroyed the root by now, which leaves `transform_` null.
    if (root->transform_) NotifyChildrenChanged(root->transform_->parent_);
  }
}

void SceneObject::SetLayer(int layer) {
  if (layer < 0 || layer >= kLayerCount) throw ArgumentOutOfRangeError(fmt::format("There is no layer {}.", layer));
  layer_ = layer;
}

int SceneObject::LayerOf(std::string_view name) { return name == "Default" ? 0 : name == "UI" ? 1 : -1; }

void SceneObject::SetActive(bool active) {
  RequireAlive();
  if (std::exchange(activeSelf_, active) == active) return;
  // Fetched before the hooks run, because one of them may destroy this object and clear
  // `transform_`.
  Transform* const parent = transform_->parent_;
  RefreshActive();
  NotifyChildrenChanged(parent);
}

void SceneObject::RefreshActive() {
  if (prototype_ || !transform_) return;
  RunPass([this](auto& list) { PropagateActive(list); }, {[](Component& component) { component.RefreshRunning(); }});
}

void SceneObject::PropagateActive(std::vector<Component*>& affected) {
  // Reads the parent's stored result, so parents must be updated before their children. An object
  // with `activeSelf_` set stays inactive below an inactive parent.
  const bool active = activeSelf_ && !dying_ && (!Parent() || Parent()->activeInHierarchy_);
  // Descendants depend on this object only through this flag, so if it keeps its value, nothing
  // below changes either.
  if (std::exchange(activeInHierarchy_, active) == active) return;
  for (const auto& component : components_) affected.push_back(component.get());
  for (const Transform* child : Children()) child->Owner().PropagateActive(affected);
}

SceneObject* SceneObject::Parent() const {
  return transform_ && transform_->parent_ ? transform_->parent_->owner_ : nullptr;
}

Handle<SceneObject> SceneObject::Find(std::string_view path) const {
  const auto found = GetTransform()->Find(path);
  return found ? found->GetSceneObject() : nullptr;
}

Handle<Component> SceneObject::AddComponent(const Type& type) {
  return AddComponent(type.Create().As<std::shared_ptr<Component>>());
}

Handle<Component> SceneObject::AddComponent(std::shared_ptr<Component> component) {
  RequireAlive();
  if (dynamic_cast<Transform*>(component.get())) throw ArgumentError("'" + name_ + "' has a transform already.");
  Component& added = Attach(std::move(component));
  // Components of a prototype are attached without hooks; their copies get them when they are
  // instantiated.
  if (!prototype_) {
    added.Create();
    added.RefreshRunning();
  }
  return &added;
}

Component& SceneObject::Attach(std::shared_ptr<Component> component) {
  component->owner_ = this;
  return *components_.emplace_back(std::move(component));
}

Handle<Component> SceneObject::GetComponent(const Type& type) const {
  for (const auto& component : components_) {
    if (type.IsInstance(component.get())) return component.get();
  }
  return nullptr;
}

void SceneObject::Notify(void (Component::*hook)()) {
  // The size is read again on each turn, because a hook may add or remove components. Those not
  // created yet, or already being torn down, are not called.
  for (std::size_t index = 0; index < components_.size(); ++index) {
    Component& component = *components_[index];
    if (component.created_ && !component.dying_) Debug::Guard([&] { (component.*hook)(); });
  }
}

void SceneObject::NotifyChildrenChanged(Transform* parent) {
  if (parent && parent->owner_) parent->owner_->Notify(&Component::OnChildrenChanged);
}

// Hooks may add components and children, or destroy parents, while this runs; so it asks afresh for what is left.
void SceneObject::TearDown() {
  // Makes a repeated call from a hook harmless. The flag also makes `PropagateActive` compute
  // false, so `RefreshActive` switches the whole tree off before any component is torn down.
  if (std::exchange(dying_, true)) return;
  RefreshActive();
  for (std::size_t index = 0; index < components_.size(); ++index) components_[index]->TearDown();
  while (!transform_->children_.empty()) {
    Transform& child = *transform_->children_.back();
    // Such a child is in the middle of its own `TearDown`, further up the call stack, and one of
    // its hooks destroyed this parent. Unlinking it lets the loop end, and the outer call finishes
    // the child.
    if (child.Owner().dying_) {
      child.Unlink();
    } else {
      child.Owner().TearDown();
    }
  }

  // `Unlink` clears the link to the parent, which is still needed for the notice at the end.
  Transform* const parent = transform_->parent_;
  std::exchange(transform_, nullptr)->Unlink();
  for (auto& component : std::exchange(components_, {})) Bury(std::move(component));
  EndLife();
  // Prototypes are not in the scene's list and have no valid slot there. The graveyard keeps this
  // object alive for the line that follows.
  if (!prototype_) Scene::Get().Release(*this);
  NotifyChildrenChanged(parent);
}

void SceneObject::Remove(Component& component) {
  if (&component == transform_) throw InvalidOperationError("The transform of '" + name_ + "' goes only with it.");
  if (component.dying_) return;
  component.TearDown();
  if (dying_) return;  // it goes with the others
  // Looked up only after the hooks of `TearDown` have run, since they may have shifted the list.
  const auto place = std::ranges::find(components_, &component, &std::shared_ptr<Component>::get);
  Bury(std::move(*place));
  components_.erase(place);
}

void SceneObject::Bury(std::shared_ptr<Component> component) {
  component->TearDown();
  component->owner_ = nullptr;
  component->EndLife();
  // Holding on to the component here is what keeps the raw pointers of a running `RunPass` valid.
  Scene::Get().graveyard_.push_back(std::move(component));
}

void Destroy(const Handle<Entity>& target, float delay) {
  if (target) Scene::Get().DestroyLater(target, delay);
}

void DestroyImmediate(const Handle<Entity>& target) {
  if (target) Scene::DestroyNow(*target);
}

}  // namespace pulselane
