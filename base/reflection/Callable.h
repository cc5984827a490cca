#pragma once

#include <functional>
#include <type_traits>
#include <utility>

#include "base/object/Any.h"
#include "base/reflection/Type.h"

/// Turns typed functions into ones that take and give `Any`. Reached through TypeBuilder.h.
namespace pulselane::detail {

/// A parameter type as reflection sees it: references to a `Type` travel as pointers.
template <class P>
using Carried = std::conditional_t<std::same_as<std::remove_cvref_t<P>, Type>, const Type*, std::remove_cvref_t<P>>;

template <class P>
decltype(auto) Unbox(const Any& value) {
  using V = std::remove_cvref_t<P>;
  if constexpr (std::same_as<V, Type>) {
    return *value.Ref<const Type*>();
  } else if constexpr (std::is_polymorphic_v<V> || !std::is_copy_constructible_v<V>) {
    return const_cast<Any&>(value).Ref<V>();
  } else {
    return value.As<V>();
  }
}

template <class V>
V UnboxOrDefault(const Any& value) {
  if constexpr (std::is_default_constructible_v<V>) {
    if (!value.HasValue()) return V();
  }
  return Unbox<V>(value);
}

/// Boxes what a field holds or a getter gives. What has an identity is referred to in place, and keeps `holder` alive.
template <class R>
Any Box(R&& value, const Any& holder) {
  using V = std::remove_cvref_t<R>;
  if constexpr (std::is_convertible_v<V*, const Type*> || std::is_convertible_v<V*, const Entity*>) {
    return &value;
  } else if constexpr (std::is_lvalue_reference_v<R> &&
                       (std::is_polymorphic_v<V> || !std::is_copy_constructible_v<V>)) {
    return std::shared_ptr<const V>(holder.Owner(), &value);
  } else if constexpr (!std::is_copy_constructible_v<V>) {
    return std::make_shared<V>(std::forward<R>(value));
  } else {
    return Any(std::forward<R>(value));
  }
}

/// The result and parameters of a function, without the object that it is called on.
template <class R, class... P>
struct Signature {
  static bool Accepts(Arguments arguments) {
    [[maybe_unused]] std::size_t index = 0;
    return arguments.size() == sizeof...(P) && (arguments[index++].template Is<Carried<P>>() && ...);
  }

  /// Calls `function(leading..., arguments...)`.
  template <class Function, class... Leading>
  static Any Call(const Function& function, const Any& holder, Arguments arguments, Leading&... leading) {
    return [&]<std::size_t... I>(std::index_sequence<I...>)->Any {
      if constexpr (std::is_void_v<R>) {
        std::invoke(function, leading..., Unbox<P>(arguments[I])...);
        return {};
      } else {
        return Box(std::invoke(function, leading..., Unbox<P>(arguments[I])...), holder);
      }
    }
    (std::index_sequence_for<P...>());
  }

  static MethodInfo Describe(std::string name) {
    MethodInfo method;
    method.Name = std::move(name);
    if constexpr (!std::is_void_v<R>) method.ReturnType = &TypeOf<Carried<R>>();
    method.Parameters = {&TypeOf<Carried<P>>()...};
    method.Accepts = &Accepts;
    return method;
  }
};

template <class R, class... P>
Signature<R, P...> StaticSignature(R (*)(P...));

template <class R, class Self, class... P>
Signature<R, P...> MemberSignature(R (*)(Self&, P...));
template <class R, class Self, class... P>
Signature<R, P...> MemberSignature(R (Self::*)(P...));
template <class R, class Self, class... P>
Signature<R, P...> MemberSignature(R (Self::*)(P...) const);

/// A lambda without captures as a plain function; anything else as it is.
template <class Function>
auto AsPointer(Function function) {
  if constexpr (std::is_class_v<Function>) {
    return +function;
  } else {
    return function;
  }
}

}  // namespace pulselane::detail
