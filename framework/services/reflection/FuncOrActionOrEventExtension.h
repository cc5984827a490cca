#pragma once

#include <concepts>
#include <functional>
#include <type_traits>
#include <utility>

#include "base/Error.h"
#include "base/Event.h"
#include "base/object/Any.h"
#include "framework/services/reflection/ClassExtention.h"

namespace pulselane {

/// Calls of functions that may be empty.
namespace FuncOrActionOrEventExtension {

/// For a function with a result, that result or its default; for one without, whether it was called.
template <class Function, class... Args>
requires std::invocable<const Function&, Args...>
auto InvokeGracefully(const Function& function, Args&&... args) {
  using Result = std::decay_t<std::invoke_result_t<const Function&, Args...>>;
  const bool isSet = ClassExtention::IsNotNull(function);
  if constexpr (std::is_void_v<Result>) {
    if (isSet) function(std::forward<Args>(args)...);
    return isSet;
  } else {
    return isSet ? function(std::forward<Args>(args)...) : Result{};
  }
}

/// Matches the arguments at run time, and throws `ArgumentError` when they do not fit.
template <class Result, class... Parameters>
bool InvokeGracefully(const std::function<Result(Parameters...)>& function, Arguments args) {
  using Signature = detail::Signature<Result, Parameters...>;
  if (!function) return false;
  if (!Signature::Accepts(args)) throw ArgumentError("The arguments do not fit the function.");
  Signature::Call(function, Any(), args);
  return true;
}

void Example();

}  // namespace FuncOrActionOrEventExtension

/// The same for events and their callbacks.
namespace EventActionExtension {

using FuncOrActionOrEventExtension::InvokeGracefully;

/// Raises the event, if there is one: false only for none. An event without listeners is raised all the same.
template <class... Args>
bool InvokeGracefully(const Event<Args...>* event, const std::type_identity_t<Args>&... args) {
  if (!event) return false;
  event->Invoke(args...);
  return true;
}

template <class... Args>
bool InvokeGracefully(const Event<Args...>& event, const std::type_identity_t<Args>&... args) {
  return InvokeGracefully(&event, args...);
}

void Example();

}  // namespace EventActionExtension
}  // namespace pulselane
