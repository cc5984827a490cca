#pragma once

#include <mutex>
#include <type_traits>
#include <vector>

#include "engine/host/RoutineRunner.h"
#include "framework/asynchronous/ProgressResult.h"

namespace pulselane {

namespace detail {

/// The promise of a routine. Cancelling it, from any thread, stops the routines that run for it.
class RoutinePromise : public virtual AsyncResult<> {
 public:
  RoutinePromise() { SetCancelable(true); }

  bool Cancel() override;
  /// Hands the promise a routine that runs for it, so that cancelling stops it.
  /// Kept on purpose: the list is locked, and a routine that comes after the cancellation is stopped at once, so that a
  /// `Cancel` from another thread can neither race the main thread's append nor miss the routine.
  virtual void AddCoroutine(RoutineHandle routine);

 private:
  std::mutex routinesMutex_;
  std::vector<RoutineHandle> routines_;
};

/// A result of the form `R` that routines run for.
template <class R>
class RoutineResult : public virtual R, public RoutinePromise {};

}  // namespace detail

/// The results of routines, which are always cancelable.
template <class T = void>
using CoroutineResult = detail::RoutineResult<AsyncResult<T>>;
template <class TProgress, class T = void>
using CoroutineProgressResult = detail::RoutineResult<ProgressResult<TProgress, T>>;

/// The producer's names for them. Kept on purpose: aliases, which name the classes, as the other interface names
/// of the results do. The plain one names the base that every routine result shares, so that a typed one is also a
/// plain one.
template <class T = void>
using ICoroutinePromise = std::conditional_t<std::is_void_v<T>, detail::RoutinePromise, CoroutineResult<T>>;
template <class TProgress, class T = void>
using ICoroutineProgressPromise = CoroutineProgressResult<TProgress, T>;

}  // namespace pulselane
