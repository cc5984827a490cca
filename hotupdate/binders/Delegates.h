#pragma once

// Delegate types that say by their name what they are for. A script's function becomes one through its convertor.

#include <exception>
#include <functional>

#include "base/object/Any.h"

namespace pulselane {

/// Listens to an engine event.
template <class... Values>
struct EventAction : std::function<void(Values...)> {};

/// Tells whether a value is wanted.
template <class T>
struct Predicate : std::function<bool(T)> {};

/// Negative when the first comes before the second, positive when after.
template <class T>
struct Comparison : std::function<int(T, T)> {};

/// The body of a thread, with its state or without.
template <class... State>
struct ThreadBody : std::function<void(State...)> {};

/// A piece of work that is handed one value.
struct WorkCallback : std::function<void(Any)> {};

/// When a timer fired, in seconds of real time.
struct TimerTick {
  double Time = 0;
};

/// Hears of a timer's ticks, with the sender first.
struct TimerTickHandler : std::function<void(Any, TimerTick)> {};

/// Hears of failures that nobody caught, with the sender first.
struct UnhandledErrorHandler : std::function<void(Any, std::exception_ptr)> {};

}  // namespace pulselane
