#pragma once

#include <functional>
#include <memory>
#include <utility>

#include "base/Event.h"
#include "hotupdate/interpreter/CallFrame.h"

/// What the scripts' library builds its handlers from.
namespace pulselane::handlers {

/// A script's listener. It ends when it is reset, not at the collector's whim when the script drops it.
struct Listening : Object {
  explicit Listening(Subscription subscription) : Held(std::move(subscription)) {}
  ~Listening() override { Held.Detach(); }

  Subscription Held;
};

/// The handler that calls a member function with the arguments `P...`.
template <class T, auto kMember, class... P>
void CallMember(CallFrame& call) {
  [&]<int... I>(std::integer_sequence<int, I...>) {
    const auto run = [&] { return std::invoke(kMember, call.Ref<T>(0), call.As<P>(I + 1)...); };
    if constexpr (std::is_void_v<decltype(run())>) {
      run();
    } else {
      call.Return(run());
    }
  }
  (std::make_integer_sequence<int, sizeof...(P)>());
}

/// The handler that makes a `T` of the arguments `P...`.
template <class T, class... P>
void Make(CallFrame& call) {
  [&]<int... I>(std::integer_sequence<int, I...>) { call.Return(std::make_shared<T>(call.As<P>(I)...)); }
  (std::make_integer_sequence<int, sizeof...(P)>());
}

/// The getter of a member that has an identity. What it gives keeps its object's memory.
template <class T, auto kMember>
void PartOf(CallFrame& call) {
  const Any whole = call.Argument(0);
  auto& part = call.Ref<T>(0).*kMember;
  call.Return(std::shared_ptr<std::remove_reference_t<decltype(part)>>(whole.Owner(), &part));
}

}  // namespace pulselane::handlers
