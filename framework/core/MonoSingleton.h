#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/scene/Scene.h"
#include "framework/core/Singleton.h"

namespace pulselane {

namespace MonoSingletonCreator {

/// The scene's first active `T`, left as it is; or else a new one on an object that has the class's name and is kept
/// across scenes.
template <class T>
Handle<T> CreateMonoSingleton() {
  if (auto found = Scene::Get().FindComponent<T>()) return found;
  const auto object = SceneObject::Create(TypeOf<T>().Name());
  object->KeepAcrossScenes();
  return object->template AddComponent<T>();
}

}  // namespace MonoSingletonCreator

/// Gives a component class one instance, found or made on first use and again whenever it has been destroyed. That
/// must happen on the main thread. Kept on purpose: it locks as `MonoSingleton` does, as both share one
/// implementation; on the main thread alone the lock changes nothing.
template <class T>
class MonoSingletonProperty {
 public:
  static Handle<T> Ins() { return Slot::GetOrCreate(&MonoSingletonCreator::CreateMonoSingleton<T>); }

  /// Destroys the instance's scene object.
  static void Dispose() {
    if (const Handle<T> instance = Slot::Take()) Destroy(instance->GetSceneObject());
  }

 private:
  using Slot = detail::SingleInstance<Handle<T>, MonoSingletonProperty>;
};

/// Base of a script component that has one instance, held apart from that of `MonoSingletonProperty<T>`.
template <class T>
class MonoSingleton : public Behaviour {
 public:
  static Handle<T> Ins() {
    return detail::SingleInstance<Handle<T>, MonoSingleton>::GetOrCreate(&MonoSingletonCreator::CreateMonoSingleton<T>);
  }
};

}  // namespace pulselane
