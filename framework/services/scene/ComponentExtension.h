#pragma once

#include <functional>
#include <string>

#include "engine/scene/SceneObject.h"

namespace pulselane {

/// Operations on all that lies below a component.
namespace ComponentExtension {

/// Visits every descendant, each after its own descendants. An empty action is skipped.
void GetAllChild(const Handle<Transform>& transform, const std::function<void(const Handle<Transform>&)>& action);

/// Tags the component's scene object and all its descendants.
void SetAllTag(const Handle<Component>& component, const std::string& targetTag);

void Example();

}  // namespace ComponentExtension

/// Chainable switching of a component.
namespace BehaviourExtension {

template <class T>
Handle<T> Enable(const Handle<T>& self) {
  self->SetEnabled(true);
  return self;
}

template <class T>
Handle<T> Disable(const Handle<T>& self) {
  self->SetEnabled(false);
  return self;
}

void Example();

}  // namespace BehaviourExtension
}  // namespace pulselane
