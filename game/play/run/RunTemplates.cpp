/*
 * Loads a template by key and looks on its root object for a component of the wanted type, failing
 * by name if there is none.
 */
#include "game/play/run/RunTemplates.h"

#include <fmt/format.h>

#include "framework/asynchronous/Await.h"
#include "framework/services/assets/Res.h"

namespace pulselane {

Task<Handle<Component>> detail::InstantiateCarrier(std::string key, const Type* type) {
  const auto loading = Res::Default()->InstantiateAsync(key);
  const Handle<SceneObject> object = co_await loading;
  if (const Handle<Component> component = object->GetComponent(*type)) co_return component;
  // Destroyed before the throw, as the caller gets no handle to remove it by.
  Destroy(object);
  throw MissingMemberError(fmt::format("The root of the template \"{}\" has no {}.", key, type->Name()));
}

}  // namespace pulselane
