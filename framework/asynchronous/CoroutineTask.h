#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <vector>

#include "base/Error.h"
#include "framework/asynchronous/Await.h"
#include "framework/execution/Executors.h"
#include "framework/execution/Guard.h"

namespace pulselane {

/// Flags for the endings of a task after which a continuation runs.
enum class CoroutineTaskContinuationOptions {
  None = 0,  ///< After any ending.
  OnCompleted = 1,
  OnCanceled = 2,
  OnFaulted = 4,
};

constexpr CoroutineTaskContinuationOptions operator|(CoroutineTaskContinuationOptions a,
                                                     CoroutineTaskContinuationOptions b) {
  return CoroutineTaskContinuationOptions(int(a) | int(b));
}

/// The failures of several tasks, in the order in which they ended.
class AggregateError : public Error {
 public:
  explicit AggregateError(std::vector<std::exception_ptr> innerErrors);

  const std::vector<std::exception_ptr>& InnerErrors() const { return innerErrors_; }

 private:
  std::vector<std::exception_ptr> innerErrors_;
};

template <class T = void>
class CoroutineTask;

/// An action or a routine that starts at once on the main thread, and that can be chained, combined and awaited.
/// Copies refer to the same task.
///
/// Kept on purpose: a task is a small value that shares its result, so it has the empty task, a comparison of which
/// result two copies share, and `operator co_await`, through which C++ reaches `GetAwaiter`.
template <>
class CoroutineTask<void> {
  using Options = CoroutineTaskContinuationOptions;

 public:
  /// No task: what `WhenAny` holds until it has a winner. Using it throws `NullReferenceError`.
  /// Kept on purpose: a typed result needs its value type to have an empty value.
  CoroutineTask() = default;
  virtual ~CoroutineTask() = default;
  CoroutineTask(const CoroutineTask&) = default;
  CoroutineTask& operator=(const CoroutineTask&) = default;
  /// Runs `action` on the main thread, at once when called there. Once the application is quitting it never runs,
  /// and the task stays pending.
  explicit CoroutineTask(std::function<void()> action);
  CoroutineTask(std::function<void(const Any&)> action, Any state);
  explicit CoroutineTask(Routine routine);

  static CoroutineTask Run(Routine routine) { return CoroutineTask(std::move(routine)); }
  static CoroutineTask Run(std::function<void(const Any&)> action, Any state);
  /// `work` is an action, a function with a value, or a function that makes a routine for a typed promise.
  /// Kept on purpose: one template for these forms, which it tells apart by what `work` takes and returns.
  template <class F>
  static auto Run(F work) {
    if constexpr (std::invocable<F>) {
      return CoroutineTask<std::invoke_result_t<F>>(std::move(work));
    } else {
      return CoroutineTask<typename detail::PromiseOf<F>::Value>(std::move(work));
    }
  }

  /// Ends after this much real time, whatever the time scale.
  static CoroutineTask Delay(std::chrono::duration<float> delay);
  static CoroutineTask Delay(float secondsDelay) { return Delay(std::chrono::duration<float>(secondsDelay)); }
  static CoroutineTask Delay(int millisecondsDelay) { return Delay(std::chrono::milliseconds(millisecondsDelay)); }

  /// Ends when all have: cancelled if one was, else with an `AggregateError` of the failures, else with success.
  static CoroutineTask WhenAll(const std::vector<CoroutineTask>& tasks);
  template <class T>
  requires(!std::is_void_v<T>) static CoroutineTask<std::vector<T>> WhenAll(
      const std::vector<CoroutineTask<T>>& tasks) {
    const auto all = std::make_shared<AsyncResult<std::vector<T>>>(true);
    const auto values = std::make_shared<std::vector<T>>(tasks.size());
    for (size_t i = 0; i < tasks.size(); ++i) {
      tasks[i].Outcome()->AsyncResult<>::Callbackable().OnCallback(
          [values, i, task = tasks[i].Outcome().get()](auto&) { (*values)[i] = task->Result(); });
    }
    Join({tasks.begin(), tasks.end()}, all, [all, values] { all->SetResult(std::move(*values)); });
    return CoroutineTask<std::vector<T>>(all);
  }

  /// Succeeds with the first task that ends, however it ends.
  template <class T = void>
  static CoroutineTask<CoroutineTask<T>> WhenAny(const std::vector<CoroutineTask<T>>& tasks) {
    const auto first = std::make_shared<AsyncResult<CoroutineTask<T>>>(true);
    if (tasks.empty()) first->SetException(ArgumentError("WhenAny needs at least one task."));
    for (const auto& task : tasks) {
      task.Outcome()->Callbackable().OnCallback(
          [first](AsyncResult<T>& done) { first->SetResult(CoroutineTask<T>(SharedFrom(&done))); });
    }
    return CoroutineTask<CoroutineTask<T>>(first);
  }

  std::exception_ptr Exception() const { return Outcome()->Exception(); }
  bool IsDone() const { return Outcome()->IsDone(); }
  /// Done, and neither failed nor cancelled.
  bool IsCompleted() const { return IsDone() && !Exception(); }
  bool IsCancelled() const { return Outcome()->IsCancelled(); }
  bool IsFaulted() const { return Exception() && !IsCancelled(); }

  WaitWhile WaitForDone() const { return Outcome()->WaitForDone(); }
  virtual AsyncResultAwaiter<void> GetAwaiter() const { return AsyncResultAwaiter<void>(Outcome()); }
  auto operator co_await() const { return GetAwaiter(); }
  bool operator==(const CoroutineTask&) const = default;

  /// The task of a routine that starts when this task ends. It is cancelled instead if `options` rule that ending out.
  CoroutineTask ContinueWith(Routine continuation, Options options = Options::None) const;

  /// As above. `continuation` takes nothing or this task, and returns nothing, a value or a routine; or it takes this
  /// task and a typed promise, and returns the routine that completes the promise.
  /// Kept on purpose: one template for these forms, which it tells apart by what `continuation` takes and returns.
  template <class F>
  auto ContinueWith(F continuation, Options options = Options::None) const {
    if constexpr (std::invocable<F>) {
      return ContinueWith([continuation](const CoroutineTask&) mutable { return continuation(); }, options);
    } else if constexpr (detail::MakesRoutine<F, CoroutineTask>) {
      return Then<void>(options, [continuation](const CoroutineTask& ended, const auto& promise) mutable {
        Executors::RunOnCoroutine(continuation(ended), promise);
      });
    } else if constexpr (std::invocable<F, CoroutineTask>) {
      return Then<std::invoke_result_t<F, CoroutineTask>>(
          options, [continuation](const CoroutineTask& ended, const auto& promise) mutable {
            detail::Fulfil(*promise, [&] { return continuation(ended); });
          });
    } else {
      return Then<typename detail::PromiseOf<F>::Value>(
          options, [continuation](const CoroutineTask& ended, const auto& promise) mutable {
            Executors::RunOnCoroutine(continuation(ended, promise), promise);
          });
    }
  }

 protected:
  explicit CoroutineTask(std::shared_ptr<AsyncResult<>> asyncResult) : result_(std::move(asyncResult)) {}

  /// Runs `work` on the main thread and completes `result` with what it returns or throws.
  static void RunOnMainThreadFor(std::function<void()> work, std::shared_ptr<IPromise<>> result);

 private:
  template <class>
  friend class CoroutineTask;

  static void Join(const std::vector<CoroutineTask>& tasks, std::shared_ptr<IPromise<>> all,
                   std::function<void()> succeed);

  const std::shared_ptr<AsyncResult<>>& Outcome() const;
  void Chain(Options options, std::shared_ptr<IPromise<>> next, std::function<void(const CoroutineTask&)> run) const;

  template <class T>
  CoroutineTask<T> Then(Options options, auto run) const {
    const auto next = std::make_shared<AsyncResult<T>>(true);
    Chain(options, next, [next, run](const CoroutineTask& ended) mutable { run(ended, next); });
    return CoroutineTask<T>(next);
  }

  std::shared_ptr<AsyncResult<>> result_;
};

/// A `CoroutineTask` that ends with a value.
template <class T>
class CoroutineTask : public CoroutineTask<> {
 public:
  CoroutineTask() = default;

  template <std::invocable F>
  explicit CoroutineTask(F function) : CoroutineTask(std::make_shared<AsyncResult<T>>()) {
    RunOnMainThreadFor(
        [function = std::move(function), result = Outcome()]() mutable { result->SetResult(function()); }, Outcome());
  }

  template <std::invocable<std::shared_ptr<IPromise<T>>> F>
  explicit CoroutineTask(F makeRoutine) : CoroutineTask(std::make_shared<AsyncResult<T>>(true)) {
    FailOnError(*Outcome(), [&] { Executors::RunOnCoroutine(makeRoutine(Outcome()), Outcome()); });
  }

  T Result() const { return Outcome()->Result(); }
  /// Hides the plain one.
  /// Kept on purpose: a template, because C++ would take a plain member of this name for an override of the virtual
  /// one, which gives another type.
  template <class = void>
  AsyncResultAwaiter<T> GetAwaiter() const {
    return AsyncResultAwaiter<T>(Outcome());
  }
  auto operator co_await() const { return GetAwaiter(); }

 protected:
  explicit CoroutineTask(std::shared_ptr<AsyncResult<T>> asyncResult) { result_ = std::move(asyncResult); }

 private:
  friend class CoroutineTask<>;

  std::shared_ptr<AsyncResult<T>> Outcome() const {
    return std::dynamic_pointer_cast<AsyncResult<T>>(CoroutineTask<>::Outcome());
  }
};

}  // namespace pulselane
