#pragma once

#include <memory>

#include "framework/asynchronous/AsyncResult.h"
#include "framework/services/pools/Pool.h"

namespace pulselane {

/// A pool whose objects may take a while to arrive.
template <class T>
class IAsyncPool {
 public:
  virtual ~IAsyncPool() = default;

  virtual std::shared_ptr<AsyncResult<T>> Allocate() = 0;
  virtual void Free(T object) = 0;
  virtual void Dispose() = 0;
};

/// A pool whose factory answers with a result. `onAlloc` runs when that succeeds, on the thread that completes it.
template <class T>
class AsyncPool : public IAsyncPool<T> {
 public:
  using Factory = std::function<std::shared_ptr<AsyncResult<T>>()>;

  explicit AsyncPool(Factory factory, PoolCallback<T> onAlloc = {}, PoolCallback<T> onFree = {},
                     PoolCallback<T> onDispose = {})
      : factory_(std::move(factory)), cache_(std::move(onAlloc), std::move(onFree), std::move(onDispose)) {}

  std::shared_ptr<AsyncResult<T>> Allocate() override {
    std::optional<T> cached = cache_.Pop();
    const auto result = cached ? std::make_shared<AsyncResult<T>>() : factory_();
    result->Callbackable().OnCallback([onAlloc = cache_.OnAlloc()](AsyncResult<T>& done) {
      // Kept on purpose: a factory that failed has no object to show the owner.
      if (onAlloc && !done.Exception()) onAlloc(done.Result());
    });
    if (cached) result->SetResult(*std::move(cached));
    return result;
  }

  void Free(T object) override { cache_.Free(std::move(object)); }
  void Dispose() override { cache_.Dispose(); }

 private:
  Factory factory_;
  detail::FreeList<T> cache_;
};

}  // namespace pulselane
