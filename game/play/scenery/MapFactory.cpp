/*
 * Loads the map that a scene record names and hands it out only if it was fully created. `BaseMap`
 * stores a failure to join instead of throwing it, so the result is checked here once loading is
 * done.
 */
#include "game/play/scenery/MapFactory.h"

#include <fmt/format.h>

#include "game/data/services/AnalyzeMgr.h"
#include "game/data/tables/Tables.h"
#include "game/play/run/RunTemplates.h"
#include "game/play/scenery/BaseMap.h"

namespace pulselane::MapFactory {

Task<Handle<IMap>> Create(int id) {
  const std::string path = SceneData::Require(id).Path;
  const Task<Handle<BaseMap>> loading = InstantiateAs<BaseMap>(path);
  const Handle<BaseMap> map = co_await loading;
  if (!map->made_ || map->failure_) {
    std::string reason = "its creation was cut short";
    try {
      if (map->failure_) std::rethrow_exception(map->failure_);
    } catch (const std::exception& failure) {
      reason = failure.what();
    }
    // The reason is already copied into a string, so the map can go before the throw.
    Destroy(map->GetSceneObject());
    throw FormatError(fmt::format("The map \"{}\" cannot be made: {}", path, reason));
  }
  AnalyzeMgr::LogEvent("get_scenes_load");
  co_return map;
}

}  // namespace pulselane::MapFactory
