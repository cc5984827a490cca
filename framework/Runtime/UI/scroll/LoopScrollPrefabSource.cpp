/*
 * Feeds a scroll list with pooled cells: the settings must be in place before Init builds the pool
 * from them, and Pool() throws until then.
 */
#include "framework/Runtime/UI/scroll/LoopScrollPrefabSource.h"

#include "base/Error.h"
#include "base/reflection/TypeBuilder.h"

namespace pulselane {

void LoopScrollPrefabSource::Settings::Describe(TypeBuilder<Settings>& type) {
  type.Field("Prefab", &Settings::Prefab).Field("PoolSize", &Settings::PoolSize);
}

// Leaves an existing pool_ untouched; only a later Init builds one from these values.
void LoopScrollPrefabSource::SetSettings(const Settings& settings) {
  Prefab = settings.Prefab;
  PoolSize = settings.PoolSize;
}

PrefabPool<>& LoopScrollPrefabSource::Pool() const {
  if (!pool_) throw InvalidOperationError("The cell source has no pool before Init.");
  return *pool_;
}

void LoopScrollPrefabSource::Init(const Handle<Transform>& scrollRect) {
  const auto root = SceneObject::Create("Pool", scrollRect)->GetTransform();
  // Captures root by value, since the pool can call this after Init has returned.
  const auto putAway = [root](const Handle<SceneObject>& cell) { cell->GetTransform()->SetParent(root, false); };
  pool_ = std::make_shared<PrefabPool<>>(Prefab, PoolSize, nullptr, putAway);
}

}  // namespace pulselane
