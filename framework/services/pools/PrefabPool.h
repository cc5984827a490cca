#pragma once

#include "engine/scene/SceneObject.h"
#include "framework/services/pools/Pool.h"
#include "framework/services/scene/ObjectExtension.h"

namespace pulselane {

namespace detail {

/// What the two template pools share: a template that is switched off, and destroyed with the pool. The clones are
/// destroyed only if `onDispose` does it.
template <class T>
class PrefabPoolBase : public Pool<Handle<T>> {
 public:
  using Callback = PoolCallback<Handle<T>>;

  void Dispose() override {
    Base::Dispose();
    Destroy(template_);
  }

 protected:
  using Base = Pool<Handle<T>>;

  PrefabPoolBase(Handle<T> prefab, Handle<Transform> parent, int initCount, Callback onAlloc, Callback onFree,
                 Callback onDispose)
      : Base(
            typename Base::DeferInit(), [prefab, parent] { return Instantiate(prefab, parent); }, initCount,
            std::move(onAlloc), std::move(onFree), std::move(onDispose)),
        template_(SceneObjectOf(prefab)) {}

  void HideTemplate() { template_->SetActive(false); }

 private:
  Handle<SceneObject> template_;
};

}  // namespace detail

/// A pool of clones of a component's object, made beside the template. With `autoActive` the clones are switched on
/// as they are handed out and off as they come back; those made ahead stay as they were made until their first
/// return.
template <class T = SceneObject>
class PrefabPool : public detail::PrefabPoolBase<T> {
 public:
  using Callback = PoolCallback<Handle<T>>;

  explicit PrefabPool(Handle<T> prefab, int initCount = 0, Callback onAlloc = {}, Callback onFree = {},
                      Callback onDispose = {}, bool autoActive = true)
      : Base(prefab, prefab->GetTransform()->Parent(), initCount, std::move(onAlloc), std::move(onFree),
             std::move(onDispose)) {
    this->Init();  // before `autoActive` is set, so the clones made ahead stay as they were made
    autoActive_ = autoActive;
    this->HideTemplate();
  }

  Handle<T> Allocate() override {
    const Handle<T> clone = Base::Allocate();
    if (autoActive_) clone->GetSceneObject()->SetActive(true);
    return clone;
  }

  void Free(Handle<T> clone) override {
    Base::Free(clone);
    if (autoActive_) clone->GetSceneObject()->SetActive(false);
  }

 private:
  using Base = detail::PrefabPoolBase<T>;

  bool autoActive_ = false;
};

/// A pool of clones of a scene object, which have no parent. They are switched on while they are out, and those made
/// ahead start switched off.
template <>
class PrefabPool<SceneObject> : public detail::PrefabPoolBase<SceneObject> {
 public:
  explicit PrefabPool(Handle<SceneObject> prefab, int initCount = 0, Callback onAlloc = {}, Callback onFree = {},
                      Callback onDispose = {})
      : PrefabPoolBase(prefab, nullptr, initCount, std::move(onAlloc), std::move(onFree), std::move(onDispose)) {
    Init();  // through this class's `Free`, which switches each clone off
    HideTemplate();
  }

  Handle<SceneObject> Allocate() override {
    Handle<SceneObject> clone = Base::Allocate();
    clone->SetActive(true);
    return clone;
  }

  void Free(Handle<SceneObject> clone) override {
    Base::Free(clone);
    clone->SetActive(false);
  }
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
