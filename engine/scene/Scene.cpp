/*
 * Keeps the live objects, the roots, the pending destructions and the destroyed entities, and
 * searches the roots by name. Destruction has two stages: `TearDown` ends an object and hands it
 * through `Release` to `graveyard_`, and `FreeDestroyed` lets go of it later. `DestroyLater` only
 * queues a target; `EndFrame` destroys it once it is due and then empties the graveyard.
 */
#include "engine/scene/Scene.h"

#include "base/Debug.h"
#include "base/Global.h"
#include "engine/host/Clock.h"

namespace pulselane {
namespace {

Handle<SceneObject> FindActive(std::span<Transform* const> siblings, std::string_view name) {
  for (const Transform* transform : siblings) {
    SceneObject& object = transform->Owner();
    // This skips the whole subtree, so an active child of an inactive object is not found.
    if (!object.ActiveSelf() || object.IsHiddenFromQueries()) continue;
    if (object.Name() == name) return &object;
    if (auto found = FindActive(transform->Children(), name)) return found;
  }
  return nullptr;
}

}  // namespace

Scene& Scene::Get() { return Global<Scene>::Get(); }

Handle<SceneObject> Scene::Find(std::string_view name) const { return FindActive(roots_, name); }

void Scene::Unload() {
  // Destroying edits `roots_`, so the handles are gathered first. A hook may destroy a later one
  // too, which `DestroyImmediate` then passes over.
  std::vector<Handle<SceneObject>> leaving;
  for (const Transform* root : roots_) {
    if (!root->Owner().kept_) leaving.push_back(root->GetSceneObject());
  }
  for (const auto& object : leaving) DestroyImmediate(object);
}

void Scene::Clear() {
  while (!roots_.empty() || !graveyard_.empty()) {
    while (!roots_.empty()) roots_.back()->Owner().TearDown();
    FreeDestroyed();
  }
}

void Scene::EndFrame() {
  // By index, and with a copy of the handle: a destruction hook may doom further objects, and they go now too.
  for (std::size_t index = 0; index < doomed_.size(); ++index) {
    if (doomed_[index].Due > Clock::GameTime()) continue;
    const Handle<Entity> target = std::exchange(doomed_[index].Target, nullptr);
    Debug::Guard([&] { DestroyImmediate(target); });
  }
  std::erase_if(doomed_, [](const Doomed& doomed) { return !doomed.Target; });
  FreeDestroyed();
}

SceneObject& Scene::Adopt(std::shared_ptr<SceneObject> object) {
  object->slot_ = objects_.size();
  return *objects_.emplace_back(std::move(object));
}

void Scene::Release(SceneObject& object) {
  // The last object fills the gap and takes over the slot: releasing slot 1 of 5 moves the object
  // in slot 4 to slot 1.
  objects_.back()->slot_ = object.slot_;
  std::swap(objects_[object.slot_], objects_.back());
  graveyard_.push_back(std::move(objects_.back()));
  objects_.pop_back();
}

void Scene::DestroyLater(const Handle<Entity>& target, float delay) {
  doomed_.push_back({target, Clock::GameTime() + delay});
}

void Scene::DestroyNow(Entity& target) {
  if (auto* component = dynamic_cast<Component*>(&target)) {
    component->Owner().Remove(*component);
  } else {
    dynamic_cast<SceneObject&>(target).TearDown();
  }
}

// One at a time, because a destructor may destroy further objects.
void Scene::FreeDestroyed() {
  while (!graveyard_.empty()) {
    const auto entity = std::move(graveyard_.back());
    graveyard_.pop_back();
  }
}

}  // namespace pulselane
