#pragma once

#include <cmath>
#include <functional>

#include "base/Event.h"
#include "base/Traits.h"
#include "base/object/Any.h"

namespace pulselane {

/// Something that holds listeners or connections for others, and can drop them all.
class IClearable {
 public:
  virtual ~IClearable() = default;
  virtual void Clear() = 0;
};

/// The untyped face of a property, a list or a dictionary, for code that stores or restores it by name.
class IObservable {
 public:
  using RawListener = std::function<void(const Any&)>;

  static void Describe(TypeBuilder<IObservable>& type);

  virtual ~IObservable() = default;

  /// `listener` receives the raw value after every change. It is not called at once. Kept on purpose: an empty
  /// listener throws `NullReferenceError` here, rather than at the next change.
  Subscription AddListener(RawListener listener);
  /// Ends a listener of any kind, just as dropping its subscription does. Kept on purpose: a callable has no identity
  /// to look it up by.
  static void RemoveListener(Subscription& listener) { listener.Reset(); }

  /// A copy of a single value; the inner container itself for a collection.
  virtual Any RawValue() const = 0;
  virtual const Type& RawType() const = 0;

  /// Replaces the content and tells nobody. Throws `InvalidCastError`, changing nothing, for a value of another type.
  virtual void InitValueWithoutCb(const Any& value) = 0;

  /// Notifies as if the content had changed. Collections throw `NotSupportedError`.
  virtual void ForceTrigger() = 0;

 private:
  virtual Subscription AddRawListener(RawListener listener) = 0;
};

namespace detail {

/// Whether writing `right` over `left` is no change. Objects compare by their own ==, else by identity.
template <class T>
bool SameValue(const T& left, const T& right) {
  if constexpr (std::floating_point<T>) {
    return left == right || (std::isnan(left) && std::isnan(right));
  } else if constexpr (InstanceOf<T, std::shared_ptr>) {
    return left == right || (left && right && SameValue(*left, *right));
  } else if constexpr (Comparable<T>) {
    return left == right;
  } else {
    return false;
  }
}

}  // namespace detail
}  // namespace pulselane
