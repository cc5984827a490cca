#pragma once

#include <functional>
#include <string_view>

#include "engine/scene/Behaviour.h"
#include "framework/services/scene/ObjectExtension.h"

/// Chainable operations on a scene object, given as itself or as one of its components.
namespace pulselane::GameObjectExtension {

/// Runs `action` after `time` seconds of game time, or in the next frame for a time of zero or less. It is dropped when
/// `obj` is destroyed first; `withComponent` asks the same of its scene object.
void Delay(const Handle<Behaviour>& obj, float time, std::function<void()> action, bool withComponent = false);
void Delay(const Handle<Behaviour>& obj, std::function<void()> action, bool withComponent = false);

template <class T>
Handle<T> GetOrAddComponent(const Handle<SceneObject>& object) {
  const Handle<T> existing = object->GetComponent<T>();
  return existing ? existing : object->AddComponent<T>();
}

Handle<Component> GetOrAddComponent(const Handle<SceneObject>& object, const Type& type);

template <class T>
Handle<T> ActiveShow(const Handle<T>& self) {
  detail::SceneObjectOf(self)->SetActive(true);
  return self;
}

template <class T>
Handle<T> ActiveHide(const Handle<T>& self) {
  detail::SceneObjectOf(self)->SetActive(false);
  return self;
}

template <class T>
Handle<T> ScaleShow(const Handle<T>& self) {
  self->GetTransform()->SetLocalScale(Vector3(1));
  return self;
}

/// Hides without deactivating, so the components go on running.
template <class T>
Handle<T> ScaleHide(const Handle<T>& self) {
  self->GetTransform()->SetLocalScale(Vector3(0));
  return self;
}

template <class T>
Handle<T> Layer(const Handle<T>& self, int layer) {
  detail::SceneObjectOf(self)->SetLayer(layer);
  return self;
}

template <class T>
Handle<T> Layer(const Handle<T>& self, std::string_view layerName) {
  return Layer(self, SceneObject::LayerOf(layerName));
}

template <class T>
Handle<T> DestroyGameObjAfterDelay(const Handle<T>& self, float delay) {
  Destroy(detail::SceneObjectOf(self), delay);
  return self;
}

template <class T>
Handle<T> DestroyGameObjAfterDelayGracefully(const Handle<T>& self, float delay) {
  return self ? DestroyGameObjAfterDelay(self, delay) : self;
}

template <class T>
void DestroyGameObj(const Handle<T>& self) {
  DestroyGameObjAfterDelay(self, 0);
}

template <class T>
void DestroyGameObjGracefully(const Handle<T>& self) {
  DestroyGameObjAfterDelayGracefully(self, 0);
}

void Example();

}  // namespace pulselane::GameObjectExtension
