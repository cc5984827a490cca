#pragma once

#include <memory>

#include "engine/scene/SceneObject.h"
#include "framework/services/pools/PrefabPool.h"

namespace pulselane {

/// Where a loop scroll list gets its cells: a pool of copies of one object. A kind of source of its own may hand out
/// and take back cells in another way.
class LoopScrollPrefabSource {
 public:
  /// What a template stores of a source. Kept on purpose: it is kept apart because a class with virtual members is
  /// taken for an object with an identity, whose fields would not follow a copy of the template.
  struct Settings {
    static void Describe(TypeBuilder<Settings>& type);

    Handle<SceneObject> Prefab;
    int PoolSize = 5;
  };

  virtual ~LoopScrollPrefabSource() = default;

  /// Makes the pool, and below `scrollRect` the object "Pool" that holds the cells that are not in use.
  void Init(const Handle<Transform>& scrollRect);
  /// Kept on purpose: the list asks whether the pool is made before it takes or returns a cell.
  bool IsReady() const { return pool_ != nullptr; }

  /// Both throw `InvalidOperationError` before `Init`.
  virtual Handle<SceneObject> GetObject() { return Pool().Allocate(); }
  virtual void ReturnObject(const Handle<Transform>& cell) { Pool().Free(cell->GetSceneObject()); }

  /// Kept on purpose: the list's template reads and writes the settings through these.
  Settings GetSettings() const { return {Prefab, PoolSize}; }
  void SetSettings(const Settings& settings);

  Handle<SceneObject> Prefab;
  /// How many cells are made in advance.
  int PoolSize = 5;

 private:
  PrefabPool<>& Pool() const;

  std::shared_ptr<PrefabPool<>> pool_;
};

}  // namespace pulselane
