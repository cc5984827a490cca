#pragma once

#include "engine/scene/SceneObject.h"
#include "framework/services/pools/Pool.h"
#include "framework/services/scene/ObjectExtension.h"

namespace pulselane {

/// A pool of clones of a scene object, which it switches off. With `autoActive`, clones are switched on as they are
/// handed out and off as they come back. Disposing destroys the template, and the clones only if `onDispose` does.
///
/// For a scene object (`PrefabPool<>`) clones have no parent, and those made ahead start switched off. For a component
/// they go beside the template, and those made ahead stay as they were made until their first return.
template <class T = SceneObject>
class PrefabPool : public Pool<Handle<T>> {
 public:
  using Callback = PoolCallback<Handle<T>>;

  explicit PrefabPool(Handle<T> prefab, int initCount = 0, Callback onAlloc = {}, Callback onFree = {},
                      Callback onDispose = {}, bool autoActive = true)
      : Base([prefab] { return Clone(prefab); }, 0, std::move(onAlloc), std::move(onFree), std::move(onDispose)),
        template_(detail::SceneObjectOf(prefab)),
        autoActive_(autoActive) {
    for (int made = 0; made < initCount; ++made) {
      kOfObjects ? PrefabPool::Free(this->Make()) : Base::Free(this->Make());
    }
    template_->SetActive(false);
  }

  Handle<T> Allocate() override {
    const Handle<T> clone = Base::Allocate();
    if (autoActive_) detail::SceneObjectOf(clone)->SetActive(true);
    return clone;
  }

  void Free(Handle<T> clone) override {
    Base::Free(clone);
    if (autoActive_) detail::SceneObjectOf(clone)->SetActive(false);
  }

  void Dispose() override {
    Base::Dispose();
    Destroy(template_);
  }

 private:
  using Base = Pool<Handle<T>>;
  static constexpr bool kOfObjects = std::same_as<T, SceneObject>;

  static Handle<T> Clone(const Handle<T>& prefab) {
    return Instantiate(prefab, kOfObjects ? nullptr : prefab->GetTransform()->Parent());
  }

  Handle<SceneObject> template_;
  bool autoActive_;
};

/// A pool of clones of one template component for each key, switched on while they are out. Each template is asked
/// for once, and is not destroyed with the pool.
template <class Key, class T>
class PrefabPoolWithKey : public PoolWithKey<Key, Handle<T>> {
 public:
  using Callback = PoolCallback<Handle<T>>;

  explicit PrefabPoolWithKey(std::function<Handle<T>(const Key&)> templateOf, Callback onAlloc = {},
                             Callback onFree = {}, Callback onDispose = {})
      : Base(
            [templateOf = std::move(templateOf), templates = std::map<Key, Handle<T>>()](const Key& key) mutable {
              if (!templates.contains(key)) templates.emplace(key, templateOf(key));
              return Instantiate(templates.at(key));
            },
            std::move(onAlloc), std::move(onFree), std::move(onDispose)) {}

  Handle<T> Allocate(const Key& key) override {
    const Handle<T> clone = Base::Allocate(key);
    clone->GetSceneObject()->SetActive(true);
    return clone;
  }

  void Free(const Key& key, Handle<T> clone) override {
    Base::Free(key, clone);
    clone->GetSceneObject()->SetActive(false);
  }

 private:
  using Base = PoolWithKey<Key, Handle<T>>;
};

}  // namespace pulselane
