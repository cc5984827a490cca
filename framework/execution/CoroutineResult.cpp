/*
 * Keeps the routines that run for a promise and stops them when it is cancelled. One mutex orders
 * the two sides: a handle is either in the list that Cancel takes or finds cancellation already
 * requested.
 */
#include "framework/execution/CoroutineResult.h"

#include <utility>

#include "framework/execution/Executors.h"

namespace pulselane {

static_assert(std::is_base_of_v<ICoroutinePromise<>, ICoroutinePromise<int>> &&
              std::is_base_of_v<ICoroutinePromise<>, CoroutineResult<>>);

void detail::RoutinePromise::AddCoroutine(RoutineHandle routine) {
  std::unique_lock lock(routinesMutex_);
  if (!IsCancellationRequested()) return routines_.push_back(std::move(routine));
  lock.unlock();
  Executors::StopCoroutine(routine);
}

bool detail::RoutinePromise::Cancel() {
  if (IsDone()) return false;
  const auto self = weak_from_this().lock();  // A stopped routine may have been the last owner.

  std::unique_lock lock(routinesMutex_);
  RequestCancellation();
  const auto routines = std::exchange(routines_, {});
  // Released before the stops, as the mutex is not recursive and stopping may run code that comes
  // back here.
  lock.unlock();

  for (const RoutineHandle& routine : routines) Executors::StopCoroutine(routine);
  SetCancelled();
  return true;
}

}  // namespace pulselane
