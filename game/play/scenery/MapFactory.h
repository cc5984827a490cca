#pragma once

#include "base/async/Task.h"
#include "base/object/Handle.h"
#include "game/play/scenery/IMap.h"

namespace pulselane::MapFactory {

/// Builds the map of a `SceneData` record. Fails, and leaves nothing behind, when the record or its template is
/// missing or the template is no map.
Task<Handle<IMap>> Create(int id);

}  // namespace pulselane::MapFactory
