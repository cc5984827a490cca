#pragma once

#include <memory>

#include "engine/scene/SceneObject.h"
#include "framework/services/pools/PrefabPool.h"

namespace pulselane {

/// Where a loop scroll list gets its cells: a pool of copies of one object.
class LoopScrollPrefabSource {
 public:
  static void Describe(TypeBuilder<LoopScrollPrefabSource>& type);

  /// Makes the pool, and below `scrollRect` the object "Pool" that holds the cells that are not in use.
  void Init(const Handle<Transform>& scrollRect);
  bool IsReady() const { return pool_ != nullptr; }

  Handle<SceneObject> GetObject() { return pool_->Allocate(); }
  void ReturnObject(const Handle<Transform>& cell) { pool_->Free(cell->GetSceneObject()); }

  Handle<SceneObject> Prefab;
  /// How many cells are made in advance.
  int PoolSize = 5;

 private:
  std::shared_ptr<PrefabPool<>> pool_;
};

}  // namespace pulselane
