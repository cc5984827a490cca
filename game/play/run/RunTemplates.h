#pragma once

#include <string>

#include "base/async/Task.h"
#include "engine/scene/SceneObject.h"

namespace pulselane {
namespace detail {

Task<Handle<Component>> InstantiateCarrier(std::string key, const Type* type);

}  // namespace detail

/// Instantiates a template and gives the `T` on its root. Kept on purpose: without one it throws `MissingMemberError`,
/// and leaves nothing in the scene, rather than give an empty handle that would fail later.
template <class T>
Task<Handle<T>> InstantiateAs(std::string key) {
  const Task<Handle<Component>> loading = detail::InstantiateCarrier(std::move(key), &TypeOf<T>());
  const Handle<Component> component = co_await loading;
  co_return component.As<T>();
}

/// The depth at which the lanes and the character are put, just in front of where the notes stop.
inline constexpr float kStageDepth = -1;

}  // namespace pulselane
