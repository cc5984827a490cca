#pragma once

#include <functional>
#include <type_traits>

#include "base/Event.h"
#include "framework/Runtime/UI/observables/CollectionChange.h"

// How binds reach a component. A bind asks the component first and its wrapper second, so a component that
// implements one of these itself wins over its wrapper.

namespace pulselane {

class Any;
class Object;

/// Writes one value into a component.
template <class T>
using FieldChangeCb = std::function<void(const T&)>;

/// Can show a `T`. Kept on purpose: the parameter only tells apart the operations of a class that shows several
/// types, as C++ cannot overload on the result alone.
template <class T>
class IFieldChangeCb {
 public:
  virtual ~IFieldChangeCb() = default;

  /// May be empty. The callback does not depend on a wrapper that gave it.
  virtual FieldChangeCb<T> GetFieldChangeCb(std::type_identity<T>) = 0;
};

/// Reports what the user did, with one value or with none.
template <class... T>
class IComponentEvent {
 public:
  virtual ~IComponentEvent() = default;
  virtual Event<T...>* GetComponentEvent() = 0;
};

/// Can mirror a list of `T`.
template <class T>
class IBindList {
 public:
  using Handler = std::function<void(CollectionChange kind, const T& item, int index)>;

  virtual ~IBindList() = default;
  virtual Handler GetBindListFunc() = 0;
};

/// Can mirror a dictionary.
class IBindDic {
 public:
  using Handler = std::function<void(Object& sender, CollectionChange kind, const Any& key, const Any& value)>;

  virtual ~IBindDic() = default;
  virtual Handler GetBindDicFunc() = 0;
};

/// An item's view model that picks its template by number. Other view models have the tag 0.
class IBindMulView {
 public:
  virtual ~IBindMulView() = default;
  virtual int Tag() const = 0;
  virtual void SetTag(int tag) = 0;
};

/// An item's view model that a filter may hide. In a list whose views come as the view nears them, a hidden item gets
/// no view until it is shown again. Other view models are always shown. Kept on purpose: without it a list that shows
/// few of many items would still make a view for each item that the frontier passes.
class IBindShown {
 public:
  virtual ~IBindShown() = default;
  virtual bool IsShown() const = 0;
  /// Calls `listener` whenever the item may have been shown again.
  virtual Subscription OnShownChange(std::function<void()> listener) = 0;
};

/// The animation of a view. Calls chain.
class IAnimation {
 public:
  virtual ~IAnimation() = default;
  virtual IAnimation& OnStart(std::function<void()> callback) = 0;
  virtual IAnimation& OnEnd(std::function<void()> callback) = 0;
  virtual IAnimation& Play() = 0;
};

/// How a list handler fails for a value that is none of the five kinds. Kept on purpose: shared by every list handler.
[[noreturn]] void ThrowUnknownChange();

}  // namespace pulselane
