/*
 * Runs an action later in a routine started on a behaviour, and fetches a component or adds it
 * when absent.
 */
#include "framework/services/scene/GameObjectExtension.h"

#include "engine/host/Waits.h"
#include "framework/services/log/Log.h"

namespace pulselane::GameObjectExtension {
namespace {

// The parameters are taken by value because the routine outlives the call that starts it;
// references would dangle after the first wait. `object` is tested only after the wait, so it
// reflects the state at that time.
Routine RunAfter(float time, std::function<void()> action, Handle<SceneObject> object, bool withComponent) {
  if (time > 0) {
    co_yield WaitForSeconds(time);
  } else {
    co_yield NextFrame;
  }
  if (action && (object || !withComponent)) action();
}

}  // namespace

void Delay(const Handle<Behaviour>& obj, float time, std::function<void()> action, bool withComponent) {
  if (!obj) return Log::Warning("obj is null, not call delay");
  obj->StartRoutine(RunAfter(time, std::move(action), obj->GetSceneObject(), withComponent));
}

void Delay(const Handle<Behaviour>& obj, std::function<void()> action, bool withComponent) {
  // A time of -1 fails the `time > 0` test and so selects the next frame.
  Delay(obj, -1, std::move(action), withComponent);
}

Handle<Component> GetOrAddComponent(const Handle<SceneObject>& object, const Type& type) {
  const Handle<Component> existing = object->GetComponent(type);
  return existing ? existing : object->AddComponent(type);
}

}  // namespace pulselane::GameObjectExtension
