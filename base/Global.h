#pragma once

#include <atomic>
#include <mutex>

namespace pulselane {
namespace detail {

std::recursive_mutex& GlobalsMutex();
void RegisterGlobal(void (*destroy)());

}  // namespace detail

/// A slot for process-wide state: made on first use from any thread, and destroyed when the application ends, so
/// that the next application starts afresh. `Tag` tells apart several slots of one type. A class with a private
/// constructor befriends its slot.
template <class T, class Tag = void>
class Global {
 public:
  static T& Get() {
    T* instance = Find();
    return instance ? *instance : Create();
  }

  /// The instance, if there is one. Destructors use this, so as not to revive a slot that has already gone.
  static T* Find() { return instance_.load(std::memory_order_acquire); }

 private:
  static T& Create() {
    const std::scoped_lock lock(detail::GlobalsMutex());
    if (!Find()) {
      instance_.store(new T(), std::memory_order_release);
      detail::RegisterGlobal([] { delete instance_.exchange(nullptr); });
    }
    return *Find();
  }

  static inline std::atomic<T*> instance_ = nullptr;
};

/// Destroys every slot, the latest first: whatever a constructor used outlives the object that it built.
void DestroyGlobals();

}  // namespace pulselane
