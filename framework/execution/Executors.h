#pragma once

#include <chrono>
#include <concepts>
#include <functional>
#include <memory>
#include <mutex>
#include <stop_token>
#include <type_traits>

#include "base/async/Routine.h"
#include "framework/execution/CoroutineResult.h"

namespace pulselane {

namespace Executors {
class MainThreadExecutor;
}

namespace detail {

template <class R, class... Parameters>
auto LastParameterOf(std::function<R(Parameters...)>) -> decltype((std::type_identity<Parameters>(), ...));

/// Whether `F` names the types of its parameters, which a generic lambda does not.
template <class F>
concept HasFixedParameters = requires(F f) {
  std::function(f);
};

template <class F>
struct PromiseFor {
  using Type = AsyncResult<>;
};
template <HasFixedParameters F>
struct PromiseFor<F> {
  using Type = typename std::remove_cvref_t<typename decltype(LastParameterOf(
      std::function(std::declval<F>())))::type>::element_type;
};

/// The form of result that `F` takes, in a `shared_ptr`, as its last parameter. Kept on purpose: the form is read from
/// the function, as C++ has no overload by the promise's type alone; one that leaves the type of that parameter open,
/// such as a generic lambda, gets the plain form.
template <class F>
using PromiseOf = typename PromiseFor<F>::Type;

template <class F, class... Arguments>
concept MakesRoutine = std::same_as<std::invoke_result_t<F&, Arguments...>, Routine>;

/// Queues `action` on the thread pool.
void DoRunAsync(std::function<void()> action);

// Each of these runs `work` and then completes `promise`, unless the work has: with nothing, or with what it threw.
void CompleteOnMainThread(std::function<void()> work, std::shared_ptr<IPromise<>> promise);
void CompleteOnPool(std::function<void()> work, std::shared_ptr<IPromise<>> promise);

void DoRunOnCoroutine(Routine routine, std::shared_ptr<ICoroutinePromise<>> promise);

}  // namespace detail

/// Moves work to the main thread, to the thread pool and into routines. Any thread may call. Work for the main thread
/// starts at once when the caller is on it, and otherwise in the next drain of the main-thread executor's queue.
///
/// Once the application is quitting nothing starts any more: a form with a result or a promise fails it with
/// `ObjectDisposedError`, as does work that was still queued, and the other forms do nothing.
namespace Executors {

/// Creates the main-thread executor, unless it exists. The calling thread becomes the main thread.
void Create(bool dontDestroy = true, bool useFixedUpdate = true);
/// The start hook: runs before the first scene loads. Kept on purpose: the framework's module calls it, as there is no
/// static initialiser.
void OnRuntimeCreate();
void Destroy();
void CheckDisposed();

/// Whether the queue is drained in each fixed step or in each frame. Main thread only.
bool UseFixedUpdate();
void SetUseFixedUpdate(bool useFixedUpdate);
bool IsMainThread();

/// Kept on purpose, with `Sleep`: raised when the application ends. Whatever blocks a pool thread must wake on it.
std::stop_token QuitToken();
/// Sleeps on a pool thread. Throws `ObjectDisposedError` as soon as the application ends.
void Sleep(std::chrono::nanoseconds duration);

/// With `waitForExecution` the caller blocks until `action` has run, and receives its exception.
void RunOnMainThread(std::function<void()> action, bool waitForExecution = false);

/// Completes `promise` with what `work` returns or throws. Kept on purpose: without a promise `work` runs as an action
/// of its own.
template <std::invocable F, ResultType R>
void RunOnMainThread(F work, std::shared_ptr<R> promise) {
  if (!promise) return RunOnMainThread(std::function<void()>([work = std::move(work)]() mutable { work(); }));
  detail::CompleteOnMainThread([work = std::move(work), promise]() mutable { detail::Fulfil(*promise, work); },
                               promise);
}

/// Blocks until `func` has run, and returns its value.
template <std::invocable F, class T = std::invoke_result_t<F>>
requires(!std::is_void_v<T>) T RunOnMainThread(F func) {
  const auto value = std::make_shared<T>();
  RunOnMainThread([value, func = std::move(func)]() mutable { *value = func(); }, true);
  return std::move(*value);
}

/// What a routine yields to wait while `predicate` holds. Throws `NotSupportedError` off the main thread.
pulselane::WaitWhile WaitWhile(std::function<bool()> predicate);

/// Runs `work` on the thread pool. The result ends with what it returns or throws.
template <std::invocable F, class T = std::invoke_result_t<F>>
std::shared_ptr<IAsyncResult<T>> RunAsync(F work) {
  const auto result = std::make_shared<AsyncResult<T>>();
  detail::CompleteOnPool([work = std::move(work), result]() mutable { detail::Fulfil(*result, work); }, result);
  return result;
}

/// Runs `work` on the thread pool with a promise of the form that it asks for, which is also the result. A promise
/// that `work` leaves open succeeds without a value.
template <class F>
requires(!std::invocable<F>) std::shared_ptr<detail::PromiseOf<F>> RunAsync(F work) {
  const auto result = std::make_shared<detail::PromiseOf<F>>();
  detail::CompleteOnPool([work = std::move(work), result]() mutable { work(result); }, result);
  return result;
}

void RunOnCoroutineNoReturn(Routine routine);
/// Off the main thread this blocks until the routine has started.
RoutineHandle RunOnCoroutineReturn(Routine routine);
void StopCoroutine(const RoutineHandle& routine);

/// Runs `routine` for a new result, which ends or fails as the routine does. Cancelling it stops the routine.
std::shared_ptr<IAsyncResult<>> RunOnCoroutine(Routine routine);

/// As above, for the routine that `func` makes from a promise of the form that it asks for. The routine must give a
/// typed promise its value.
template <class F>
std::shared_ptr<detail::PromiseOf<F>> RunOnCoroutine(F func) {
  const auto result = std::make_shared<detail::RoutineResult<detail::PromiseOf<F>>>();
  detail::DoRunOnCoroutine(func(result), result);
  return result;
}

/// Runs `routine` for the caller's promise. It ends at its next step once cancellation has been requested. Without a
/// promise the routine runs wrapped all the same, and what it throws is logged.
void RunOnCoroutine(Routine routine, std::shared_ptr<IPromise<>> promise);

}  // namespace Executors

/// What runs routines on the main thread for results of every form: the bare routine, and a routine for a plain, a
/// typed, a progress and a typed progress promise. Kept on purpose: a concept, not an interface, as its operations are
/// templates, which cannot be virtual. No class implements it; `Executors` offers these operations as
/// free functions, which are what code calls, and `Executors.cpp` checks that what forwards to them meets it.
template <class E>
concept ICoroutineExecutor = requires(E& executor, Routine routine) {
  executor.RunOnCoroutineNoReturn(routine);
  { executor.RunOnCoroutine(routine) } -> std::convertible_to<std::shared_ptr<IAsyncResult<>>>;
  {
    executor.RunOnCoroutine(std::declval<Routine (*)(std::shared_ptr<IPromise<>>)>())
    } -> std::convertible_to<std::shared_ptr<IAsyncResult<>>>;
  {
    executor.RunOnCoroutine(std::declval<Routine (*)(std::shared_ptr<IPromise<int>>)>())
    } -> std::convertible_to<std::shared_ptr<IAsyncResult<int>>>;
  {
    executor.RunOnCoroutine(std::declval<Routine (*)(std::shared_ptr<IProgressPromise<float>>)>())
    } -> std::convertible_to<std::shared_ptr<IProgressResult<float>>>;
  {
    executor.RunOnCoroutine(std::declval<Routine (*)(std::shared_ptr<IProgressPromise<float, int>>)>())
    } -> std::convertible_to<std::shared_ptr<IProgressResult<float, int>>>;
};

}  // namespace pulselane
