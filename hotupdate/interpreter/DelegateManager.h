#pragma once

#include <array>
#include <functional>
#include <unordered_map>

#include "base/async/Task.h"
#include "hotupdate/interpreter/ScriptInstance.h"

namespace pulselane {

namespace detail {

template <class R>
R CallScript(const ScriptValue& function, Arguments arguments) {
  if constexpr (std::is_void_v<R>) {
    function.Call(arguments);
  } else {
    return UnboxOrDefault<R>(function.Call(arguments, &TypeOf<R>()));
  }
}

// A function that stands for an asynchronous method gives an asynchronous result, or else its value at once.
template <>
Task<> CallScript(const ScriptValue& function, Arguments arguments);
template <>
Task<std::shared_ptr<ScriptInstance>> CallScript(const ScriptValue& function, Arguments arguments);

template <class R, class... P>
auto ForwarderTo(ScriptFunction function, const std::function<R(P...)>*) {
  return [function = std::move(function)](P... arguments) {
    return CallScript<R>(*function, std::array<Any, sizeof...(P)>{Any(std::move(arguments))...});
  };
}

}  // namespace detail

/// Knows the delegate types that a script's function may become. Only `std::function<void()>` needs no registering, and
/// a second registration changes nothing.
class DelegateManager {
 public:
  DelegateManager();

  /// Allows a `std::function` of each of these signatures.
  template <class... Signatures>
  void RegisterSignatures() {
    RegisterConvertors<std::function<Signatures>...>();
  }
  /// Allows each of these classes, which derive from the `std::function` of their signature and are made from one.
  template <class... Targets>
  void RegisterConvertors() {
    (Add(TypeOf<Targets>(), &Make<Targets>), ...);
  }

  /// Throws `NotSupportedError` for a type that is not registered.
  Any Convert(ScriptFunction function, const Type& delegate) const;

 private:
  using Maker = Any (*)(ScriptFunction);

  template <class Target>
  static Any Make(ScriptFunction function) {
    return Target{detail::ForwarderTo(std::move(function), static_cast<Target*>(nullptr))};
  }
  void Add(const Type& delegate, Maker make);

  std::unordered_map<const Type*, Maker> makers_;
};

}  // namespace pulselane
