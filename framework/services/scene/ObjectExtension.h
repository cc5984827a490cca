#pragma once

#include "engine/scene/SceneObject.h"

namespace pulselane::detail {

/// The scene object that a handle refers to, or the one that its component is on.
inline Handle<SceneObject> SceneObjectOf(const Handle<SceneObject>& object) { return &*object; }
inline Handle<SceneObject> SceneObjectOf(const Handle<Component>& component) { return component->GetSceneObject(); }

}  // namespace pulselane::detail

/// Chainable operations on a scene object or a component. As in the other scene extensions, an empty or dead handle is
/// a `NullReferenceError`, except to the operations named "Gracefully", which then do nothing.
namespace pulselane::ObjectExtension {

using pulselane::Instantiate;

template <class T>
Handle<T> Name(const Handle<T>& self, std::string name) {
  detail::SceneObjectOf(self)->SetName(std::move(name));
  return self;
}

template <class T>
Handle<T> DestroySelfAfterDelayGracefully(const Handle<T>& self, float delay) {
  Destroy(self, delay);
  return self;
}

template <class T>
Handle<T> DestroySelfAfterDelay(const Handle<T>& self, float afterDelay) {
  Destroy(&*self, afterDelay);
  return self;
}

template <class T>
Handle<T> DestroySelfGracefully(const Handle<T>& self) {
  return DestroySelfAfterDelayGracefully(self, 0);
}

template <class T>
Handle<T> DestroySelf(const Handle<T>& self) {
  return DestroySelfAfterDelay(self, 0);
}

template <class T, std::invocable<const Handle<T>&> Function>
Handle<T> ApplySelfTo(const Handle<T>& self, Function toFunction) {
  toFunction(self);
  return self;
}

template <class T>
Handle<T> DontDestroyOnLoad(const Handle<T>& self) {
  detail::SceneObjectOf(self)->KeepAcrossScenes();
  return self;
}

/// Empty when it is no `T`.
template <class T>
Handle<T> As(const Handle<Entity>& self) {
  return self.As<T>();
}

void Example();

}  // namespace pulselane::ObjectExtension
