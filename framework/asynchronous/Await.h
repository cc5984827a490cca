#pragma once

// Lets a `Task` await results, routines, wait objects and engine operations, and move between threads. A failure of
// the awaited work is rethrown at the await.

#include <chrono>
#include <concepts>
#include <coroutine>
#include <memory>

#include "base/Error.h"
#include "base/async/Continuation.h"
#include "base/async/Routine.h"
#include "base/async/Task.h"
#include "engine/host/AsyncOperation.h"
#include "engine/host/Waits.h"
#include "framework/asynchronous/AsyncResult.h"

namespace pulselane {
namespace detail {

void ResumeWhenDone(std::shared_ptr<IAsyncResult<>> result, std::coroutine_handle<> method);
void RequireSuccess(const IAsyncResult<>& result);
Routine DoYieldInstruction(std::shared_ptr<YieldInstruction> instruction);
/// Resumes `method` on the main thread once `operation` is done.
void ResumeWhenDone(std::shared_ptr<AsyncOperation> operation, std::coroutine_handle<> method);

}  // namespace detail

/// What `co_await` drives: it asks whether the work is done, hands over the method if not, and then takes the outcome.
template <class A>
concept IAwaiter = requires(A awaiter, std::coroutine_handle<> method) {
  { awaiter.await_ready() } -> std::same_as<bool>;
  awaiter.await_suspend(method);
  awaiter.await_resume();
};

/// Resumes on the thread that completes the result, or goes straight on when it is already done.
template <class T>
class AsyncResultAwaiter {
 public:
  explicit AsyncResultAwaiter(std::shared_ptr<IAsyncResult<T>> asyncResult)
      : result_(asyncResult.get()), owner_(std::move(asyncResult)) {
    if (!result_) throw ArgumentNullError("asyncResult");
  }

  bool await_ready() const { return result_->IsDone(); }
  // From here on the result owns the method, not the other way round; it is alive whenever it calls back.
  void await_suspend(std::coroutine_handle<> method) { detail::ResumeWhenDone(std::move(owner_), method); }
  T await_resume() const {
    detail::RequireSuccess(*result_);
    if constexpr (!std::is_void_v<T>) return result_->Result();
  }

 private:
  IAsyncResult<T>* result_;
  std::shared_ptr<IAsyncResult<>> owner_;
};

/// Runs a routine on the main-thread executor from the moment it is made, and resumes on the main thread when the
/// routine has ended.
class CoroutineAwaiter {
 public:
  explicit CoroutineAwaiter(Routine routine);

  bool await_ready() const { return ended_->IsDone(); }
  void await_suspend(std::coroutine_handle<> method);
  void await_resume() const { detail::RequireSuccess(*ended_); }

 private:
  std::shared_ptr<AsyncResult<>> owner_ = std::make_shared<AsyncResult<>>();
  AsyncResult<>* ended_ = owner_.get();
};

/// Waits on the main thread for a copy of a wait object, and gives that copy.
template <class W>
class YieldInstructionAwaiter : public CoroutineAwaiter {
 public:
  explicit YieldInstructionAwaiter(const std::shared_ptr<W>& instruction)
      : CoroutineAwaiter(detail::DoYieldInstruction(instruction)), instruction_(instruction) {}

  W await_resume() const {
    CoroutineAwaiter::await_resume();
    return *instruction_;
  }

 private:
  std::shared_ptr<W> instruction_;
};

/// Resumes on the main thread when an engine operation is done, or goes straight on, on any thread, when it is done
/// already. One that has a `Result()` gives it.
template <class Operation>
class AsyncOperationAwaiter {
 public:
  explicit AsyncOperationAwaiter(std::shared_ptr<Operation> operation) : operation_(std::move(operation)) {
    if (!operation_) throw ArgumentNullError("asyncOperation");
  }

  bool await_ready() const { return operation_->IsDone(); }
  void await_suspend(std::coroutine_handle<> method) { detail::ResumeWhenDone(operation_, method); }
  auto await_resume() const {
    if (!operation_->IsDone()) throw Error("The task is not finished yet");
    if constexpr (requires { operation_->Result(); }) return operation_->Result();
  }

 private:
  std::shared_ptr<Operation> operation_;
};

/// Awaited, this moves the rest of a method to the main thread, or keeps it there without suspending. A routine is
/// there already, so to one it is a wait that is over.
class WaitForMainThread : public YieldInstruction {
 public:
  static const WaitForMainThread Default;

  bool KeepWaiting() override { return false; }

  bool await_ready() const;
  void await_suspend(std::coroutine_handle<> method) const;
  void await_resume() const {}
};

/// Awaited, this moves the rest of a method to the thread pool.
class WaitForBackgroundThread {
 public:
  static const WaitForBackgroundThread Default;

  bool await_ready() const { return false; }
  void await_suspend(std::coroutine_handle<> method) const;
  void await_resume() const {}
};

/// The awaiter of each kind of thing that can be awaited.
namespace CoroutineAwaiterExtensions {

/// Starts `routine` on the main-thread executor, at once when called there. Awaited, it resumes on the main thread
/// when the routine has ended, and rethrows what the routine threw.
inline CoroutineAwaiter RunOnCoroutine(Routine routine) { return CoroutineAwaiter(std::move(routine)); }

inline CoroutineAwaiter GetAwaiter(Routine routine) { return RunOnCoroutine(std::move(routine)); }
inline WaitForMainThread GetAwaiter(const WaitForMainThread& wait) { return wait; }
inline WaitForBackgroundThread GetAwaiter(WaitForBackgroundThread wait) { return wait; }

template <std::derived_from<YieldInstruction> W>
YieldInstructionAwaiter<W> GetAwaiter(const W& instruction) {
  return YieldInstructionAwaiter<W>(std::make_shared<W>(instruction));
}

template <std::derived_from<AsyncOperation> Operation>
AsyncOperationAwaiter<Operation> GetAwaiter(std::shared_ptr<Operation> operation) {
  return AsyncOperationAwaiter<Operation>(std::move(operation));
}

template <ResultType R>
AsyncResultAwaiter<typename R::Value> GetAwaiter(std::shared_ptr<R> result) {
  return AsyncResultAwaiter<typename R::Value>(std::move(result));
}

}  // namespace CoroutineAwaiterExtensions

template <class Awaited, IAwaiter Awaiter = decltype(CoroutineAwaiterExtensions::GetAwaiter(std::declval<Awaited>()))>
Awaiter operator co_await(Awaited&& awaited) {
  return CoroutineAwaiterExtensions::GetAwaiter(std::forward<Awaited>(awaited));
}

/// Awaited from any thread, this resumes on the main thread after a span of real time, whatever the time scale.
Routine RealTimeDelay(std::chrono::duration<float> delay);

/// Lets a routine wait for a task. The task's failure surfaces in the routine, unless it is a cancellation.
template <class T = void>
class TaskYieldInstruction : public YieldInstruction {
 public:
  explicit TaskYieldInstruction(Task<T> task) : task_(std::move(task)) {}

  bool KeepWaiting() override {
    if (!task_.IsDone()) return true;
    try {
      task_.Result();
    } catch (const OperationCanceledError&) {
      // A cancelled task ends the wait like a finished one.
    }
    return false;
  }

 private:
  Task<T> task_;
};

namespace TaskYieldInstructionExtensions {

template <class T>
TaskYieldInstruction<T> AsCoroutine(Task<T> task) {
  return TaskYieldInstruction<T>(std::move(task));
}

}  // namespace TaskYieldInstructionExtensions
}  // namespace pulselane
