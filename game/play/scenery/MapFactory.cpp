#include "game/play/scenery/MapFactory.h"

#include "game/data/services/AnalyzeMgr.h"
#include "game/data/tables/Tables.h"
#include "game/play/run/RunTemplates.h"
#include "game/play/scenery/BaseMap.h"

namespace pulselane::MapFactory {

Task<Handle<IMap>> Create(int id) {
  const Task<Handle<BaseMap>> loading = InstantiateAs<BaseMap>(SceneData::Require(id).Path);
  const Handle<IMap> map = co_await loading;
  AnalyzeMgr::LogEvent("get_scenes_load");
  co_return map;
}

}  // namespace pulselane::MapFactory
