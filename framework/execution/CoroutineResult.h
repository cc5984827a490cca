#pragma once

#include <mutex>
#include <vector>

#include "engine/host/RoutineRunner.h"
#include "framework/asynchronous/ProgressResult.h"

namespace pulselane {

/// The promise of a routine. Cancelling it, from any thread, stops the routines that run for it.
class ICoroutinePromise : public virtual AsyncResult<> {
 public:
  ICoroutinePromise() { SetCancelable(true); }

  void AddCoroutine(RoutineHandle routine);
  bool Cancel() override;

 private:
  std::mutex routinesMutex_;
  std::vector<RoutineHandle> routines_;
};

namespace detail {

/// A result of the form `R` that routines run for.
template <class R>
class RoutineResult : public virtual R, public ICoroutinePromise {};

}  // namespace detail

template <class T = void>
using CoroutineResult = detail::RoutineResult<AsyncResult<T>>;
template <class TProgress, class T = void>
using CoroutineProgressResult = detail::RoutineResult<ProgressResult<TProgress, T>>;

}  // namespace pulselane
