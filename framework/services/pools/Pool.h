#pragma once

#include <functional>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "base/Error.h"

namespace pulselane {

/// Keeps objects for reuse, last in first out. Its owner frees only what it allocated here. Main thread only.
template <class T>
class IPool {
 public:
  virtual ~IPool() = default;

  virtual T Allocate() = 0;
  virtual void Free(T object) = 0;
  /// Lets go of the free objects. Those that are out are not touched.
  virtual void Dispose() = 0;
};

/// The same with separate objects for each key.
template <class Key, class T>
class IPoolWithKey {
 public:
  virtual ~IPoolWithKey() = default;

  virtual T Allocate(const Key& key) = 0;
  virtual void Free(const Key& key, T object) = 0;
  virtual void Dispose() = 0;
};

/// A pool's owner sees each object as it is handed out, taken back and let go. Any of these may be empty.
template <class T>
using PoolCallback = std::function<void(const T&)>;

namespace detail {

/// The free objects and the owner's callbacks: what all pools share.
template <class T>
class FreeList {
 public:
  FreeList(PoolCallback<T> onAlloc, PoolCallback<T> onFree, PoolCallback<T> onDispose)
      : onAlloc_(std::move(onAlloc)), onFree_(std::move(onFree)), onDispose_(std::move(onDispose)) {}

  std::optional<T> Pop() {
    if (free_.empty()) return std::nullopt;
    T object = std::move(free_.back());
    free_.pop_back();
    return object;
  }

  template <class Factory>
  T Allocate(const Factory& make) {
    std::optional<T> object = Pop();
    if (!object) object = make();
    if (onAlloc_) onAlloc_(*object);
    return *std::move(object);
  }

  void Free(T object) {
    if (onFree_) onFree_(object);
    free_.push_back(std::move(object));
  }

  void Dispose() {
    while (const auto object = Pop()) {
      if (onDispose_) onDispose_(*object);
    }
  }

  const PoolCallback<T>& OnAlloc() const { return onAlloc_; }

 private:
  PoolCallback<T> onAlloc_, onFree_, onDispose_;
  std::vector<T> free_;
};

}  // namespace detail

/// A pool whose new objects come from a factory. It starts with `initCount` of them, each passed through `Free`.
template <class T>
class Pool : public IPool<T> {
 public:
  explicit Pool(std::function<T()> factory, int initCount = 0, PoolCallback<T> onAlloc = {},
                PoolCallback<T> onFree = {}, PoolCallback<T> onDispose = {})
      : Pool(DeferInit(), std::move(factory), initCount, std::move(onAlloc), std::move(onFree), std::move(onDispose)) {
    Init();
  }

  T Allocate() override { return cache_.Allocate(factory_); }
  void Free(T object) override { cache_.Free(std::move(object)); }
  void Dispose() override { cache_.Dispose(); }

 protected:
  /// Kept on purpose: for a derived pool whose `Free` must see the objects made ahead, it constructs through this form
  /// and calls `Init` from its own constructor, as a base constructor cannot reach the derived `Free`.
  struct DeferInit {};
  Pool(DeferInit, std::function<T()> factory, int initCount, PoolCallback<T> onAlloc, PoolCallback<T> onFree,
       PoolCallback<T> onDispose)
      : factory_(std::move(factory)),
        cache_(std::move(onAlloc), std::move(onFree), std::move(onDispose)),
        initCount_(initCount) {}

  /// Makes the first objects with the factory and hands each to `Free`.
  void Init() {
    for (int made = 0; made < initCount_; ++made) Free(factory_());
  }

 private:
  std::function<T()> factory_;
  detail::FreeList<T> cache_;
  int initCount_;
};

/// A pool whose factory makes an object for a key.
template <class Key, class T>
class PoolWithKey : public IPoolWithKey<Key, T> {
 public:
  explicit PoolWithKey(std::function<T(const Key&)> factory, PoolCallback<T> onAlloc = {}, PoolCallback<T> onFree = {},
                       PoolCallback<T> onDispose = {})
      : factory_(std::move(factory)), emptyCache_(std::move(onAlloc), std::move(onFree), std::move(onDispose)) {}

  T Allocate(const Key& key) override {
    return caches_.try_emplace(key, emptyCache_).first->second.Allocate([&] { return factory_(key); });
  }

  /// Throws `KeyNotFoundError` for a key that nothing was allocated under.
  void Free(const Key& key, T object) override {
    const auto cache = caches_.find(key);
    if (cache == caches_.end()) throw KeyNotFoundError("Nothing was allocated under this key.");
    cache->second.Free(std::move(object));
  }

  void Dispose() override {
    for (auto& [key, cache] : caches_) cache.Dispose();
    caches_.clear();
  }

 private:
  std::function<T(const Key&)> factory_;
  detail::FreeList<T> emptyCache_;
  std::map<Key, detail::FreeList<T>> caches_;
};

}  // namespace pulselane
