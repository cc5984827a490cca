/*
 * Reduces several conditions to one running state and calls the hooks when that state flips.
 * Create and TearDown each take effect once, and whatever changes a condition goes through
 * RefreshRunning.
 */
#include "engine/scene/Component.h"

#include "base/Debug.h"
#include "base/Error.h"
#include "engine/scene/SceneObject.h"

namespace pulselane {

void Component::Describe(TypeBuilder<Component>& type) {
  type.Property("Enabled", &Component::Enabled, &Component::SetEnabled)
      .Property("Name", &Component::Name)
      .Property("SceneObject", &Component::GetSceneObject)
      .Property("Transform", &Component::GetTransform);
}

SceneObject& Component::Owner() const {
  if (!owner_) [[unlikely]] {
    RequireAlive();
    throw NullReferenceError("The " + GetType().Name() + " is on no scene object.");
  }
  return *owner_;
}

Handle<SceneObject> Component::GetSceneObject() const { return &Owner(); }

Handle<Transform> Component::GetTransform() const { return Owner().GetTransform(); }

const std::string& Component::Name() const { return Owner().Name(); }

std::string Component::ToString() const { return (owner_ ? Name() + " (" : "(") + GetType().FullName() + ")"; }

void Component::SetEnabled(bool enabled) {
  enabled_ = enabled;
  RefreshRunning();
}

void Component::Create() {
  if (dying_ || std::exchange(created_, true)) return;
  Debug::Guard([this] { OnCreate(); });
}

void Component::RefreshRunning() {
  // Templates have their setters called too; `created_` comes first so that the test ends before
  // it reads `owner_`.
  const bool running = created_ && enabled_ && !dying_ && owner_->ActiveInHierarchy();
  if (running == running_) return;
  // Stored before the calls, since a hook that sets Enabled comes back here and must compare with
  // the new state.
  running_ = running;
  RunningChanged();
  Debug::Guard([&] { running ? OnEnable() : OnDisable(); });
}

void Component::TearDown() {
  if (std::exchange(dying_, true)) return;
  // With `dying_` set this can only switch off, so OnDisable precedes OnDestroy.
  RefreshRunning();
  if (created_) Debug::Guard([this] { OnDestroy(); });
}

}  // namespace pulselane
