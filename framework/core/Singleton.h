#pragma once

#include <memory>
#include <mutex>

#include "base/Global.h"
#include "framework/core/ReflectionHelper.h"

namespace pulselane {
namespace detail {

/// The one instance that `Holder` hands out. `Reference` tests false while there is none.
template <class Reference, class Holder>
class SingleInstance {
 public:
  template <class Factory>
  static Reference GetOrCreate(Factory create) {
    SingleInstance& slot = Global<SingleInstance>::Get();
    const std::scoped_lock lock(slot.mutex_);
    if (!slot.instance_) slot.instance_ = create();
    return slot.instance_;
  }

  static Reference Take() {
    SingleInstance& slot = Global<SingleInstance>::Get();
    const std::scoped_lock lock(slot.mutex_);
    return std::exchange(slot.instance_, nullptr);
  }

 private:
  std::recursive_mutex mutex_;  // a component may ask for itself while it is being created
  Reference instance_;
};

}  // namespace detail

/// Base of a plain class that has one instance, made on first use from any thread.
template <class T>
class Singleton : public Object {
 public:
  static std::shared_ptr<T> Ins() {
    return detail::SingleInstance<std::shared_ptr<T>, Singleton>::GetOrCreate(
        [] { return ReflectionHelper::CreateInstance<T>(); });
  }
};

/// The same for a class that cannot derive from `Singleton`.
template <class T>
class SingletonProperty {
 public:
  static std::shared_ptr<T> Instance() {
    return Slot::GetOrCreate([] { return std::make_shared<T>(); });
  }

  /// Forgets the instance, so that the next use makes another.
  static void Dispose() { Slot::Take(); }

 private:
  using Slot = detail::SingleInstance<std::shared_ptr<T>, SingletonProperty>;
};

}  // namespace pulselane
