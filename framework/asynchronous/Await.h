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
std::shared_ptr<IAsyncResult<>> CompletionOf(std::shared_ptr<AsyncOperation> operation);

}  // namespace detail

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

template <ResultType R>
auto operator co_await(std::shared_ptr<R> result) {
  return AsyncResultAwaiter<typename R::Value>(std::move(result));
}

/// Runs a routine on the main-thread executor, and resumes on the main thread when it has ended.
class CoroutineAwaiter {
 public:
  explicit CoroutineAwaiter(Routine routine) : routine_(std::move(routine)) {}

  bool await_ready();
  void await_suspend(std::coroutine_handle<> method);
  void await_resume() const { detail::RequireSuccess(*ended_); }

 private:
  Routine routine_;
  std::shared_ptr<AsyncResult<>> owner_ = std::make_shared<AsyncResult<>>();
  AsyncResult<>* ended_ = owner_.get();
};

inline CoroutineAwaiter operator co_await(Routine routine) { return CoroutineAwaiter(std::move(routine)); }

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

template <std::derived_from<YieldInstruction> W>
auto operator co_await(const W& instruction) {
  return YieldInstructionAwaiter<W>(std::make_shared<W>(instruction));
}

/// Resumes on the main thread when an engine operation is done. One that has a `Result()` gives it.
template <class Operation>
class AsyncOperationAwaiter : public AsyncResultAwaiter<void> {
 public:
  explicit AsyncOperationAwaiter(std::shared_ptr<Operation> operation)
      : AsyncResultAwaiter(detail::CompletionOf(operation)), operation_(std::move(operation)) {}

  auto await_resume() const {
    if constexpr (requires { operation_->Result(); }) return operation_->Result();
  }

 private:
  std::shared_ptr<Operation> operation_;
};

template <std::derived_from<AsyncOperation> Operation>
auto operator co_await(std::shared_ptr<Operation> operation) {
  return AsyncOperationAwaiter<Operation>(std::move(operation));
}

/// Awaited, this moves the rest of a method to the main thread, or keeps it there without suspending.
class WaitForMainThread {
 public:
  static const WaitForMainThread Default;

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
