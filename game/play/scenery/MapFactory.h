#pragma once

#include "base/async/Task.h"
#include "base/object/Handle.h"
#include "game/play/scenery/IMap.h"

namespace pulselane::MapFactory {

/// Builds the map of a `SceneData` record. Fails, and leaves nothing behind, when the record or its template is
/// missing, the template is no map, or the map cannot follow the run (a mover that names no material slot).
/// Kept on purpose: a template that fails leaves no object in the scene and sends no "get_scenes_load".
Task<Handle<IMap>> Create(int id);

}  // namespace pulselane::MapFactory
