#pragma once

// Lets a `Task` await results, routines, wait objects and engine operations, and move between threads. A failure of
// the awaited work is rethrown at the await.

#include <chrono>
#include <concepts>
#include <coroutine>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "base/Error.h"
#include "base/async/Continuation.h"
#include "base/async/Routine.h"
#include "base/async/Task.h"
#include "engine/host/AsyncOperation.h"
#include "engine/host/Waits.h"
#include "framework/asynchronous/AsyncResult.h"

namespace pulselane {

template <class T = void>
class CoroutineAwaiter;

namespace detail {

void ResumeWhenDone(std::shared_ptr<IAsyncResult<>> result, std::coroutine_handle<> method);
void RequireSuccess(const IAsyncResult<>& result);
/// Runs `routine` on the main-thread executor with these catch and finally blocks, for `awaiter`.
void RunFor(Routine routine, const std::shared_ptr<CoroutineAwaiter<>>& awaiter,
            std::function<void(std::exception_ptr)> onException, std::function<void()> onFinally);
Routine DoYieldInstruction(std::shared_ptr<YieldInstruction> instruction);
/// Resumes `method` on the main thread once `operation` is done.
void ResumeWhenDone(std::shared_ptr<AsyncOperation> operation, std::coroutine_handle<> method);

}  // namespace detail

/// What `co_await` drives: it asks whether the work is done, hands over the method if not, and then takes the outcome.
///
/// Kept on purpose: a concept of the three members that `co_await` asks, which stand for `IsCompleted`,
/// `UnsafeOnCompleted` and `GetResult`; the value comes from `await_resume`, so there is no typed form.
template <class A>
concept IAwaiter = requires(A awaiter, std::coroutine_handle<> method) {
  { awaiter.await_ready() } -> std::same_as<bool>;
  awaiter.await_suspend(method);
  awaiter.await_resume();
};

/// Resumes on the thread that completes the result, or goes straight on when it is already done. Kept on purpose: a
/// value that `co_await` drives in the method's frame, not a boxed object, so it has only the three members that it
/// asks; the same holds for the operation and thread awaiters below.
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

/// An awaiter that the code of this system completes, once: the first completion wins. The code that completes it and
/// the method that awaits it share it.
template <>
class CoroutineAwaiter<void> : public Object {
 public:
  virtual bool IsCompleted() const { return done_; }
  /// Throws "The task is not finished yet" before completion, and then the failure, if there is one.
  virtual void GetResult() const;
  /// Runs `continuation` on the thread that completes the awaiter, or at once when it is done already; never under
  /// the awaiter's lock.
  virtual void UnsafeOnCompleted(std::function<void()> continuation);
  virtual void OnCompleted(std::function<void()> continuation) { UnsafeOnCompleted(std::move(continuation)); }

  void SetResult(std::exception_ptr exception) {
    Complete(std::move(exception), [] {});
  }

  /// Kept on purpose for the awaiters of routines: a continuation that comes from another thread after the routine
  /// has ended goes to the main thread too, so that a method that awaits a routine always goes on there.
  void ResumeOnMainThread() { resumeOnMainThread_ = true; }

 protected:
  /// `store` keeps the value of a typed awaiter, under the lock, before the continuations run.
  void Complete(std::exception_ptr exception, const std::function<void()>& store);
  /// Throws unless the awaiter has succeeded.
  void RequireSuccess() const;

  // Held only to change or read the state; no continuation runs under it. Kept on purpose: protected, with `Complete`
  // and `RequireSuccess`, as the typed form stores its value and checks its outcome through them.
  mutable std::mutex lock_;

 private:
  std::atomic<bool> done_ = false;
  std::exception_ptr exception_;
  std::vector<std::function<void()>> continuation_;
  bool resumeOnMainThread_ = false;
};

/// A `CoroutineAwaiter` that ends with a value.
template <class T>
class CoroutineAwaiter : public CoroutineAwaiter<> {
 public:
  /// The value once completed, `T()` until then and after a failure.
  T Result() const {
    const std::lock_guard lock(lock_);
    return result_;
  }

  void SetResult(T result, std::exception_ptr exception) {
    Complete(std::move(exception), [&] { result_ = std::move(result); });
  }

  /// Hides the plain one. A template, because C++ would take a plain member of this name for an override of the
  /// virtual one, which gives another type.
  template <class = void>
  T GetResult() const {
    RequireSuccess();
    return Result();
  }

 private:
  T result_{};
};

/// What `co_await` drives for an awaiter that is shared: it asks `IsCompleted`, hands over the method through
/// `UnsafeOnCompleted`, and takes the outcome from `GetResult`. Kept on purpose: `co_await` needs a value with the
/// three members of `IAwaiter`, and the code that completes the awaiter holds it too.
template <class A>
class SharedAwaiter {
 public:
  explicit SharedAwaiter(std::shared_ptr<A> awaiter) : awaiter_(std::move(awaiter)) {}

  const std::shared_ptr<A>& Awaiter() const { return awaiter_; }

  bool await_ready() const { return awaiter_->IsCompleted(); }
  void await_suspend(std::coroutine_handle<> method) { awaiter_->UnsafeOnCompleted(Continuation(method)); }
  decltype(auto) await_resume() const { return awaiter_->GetResult(); }

 private:
  std::shared_ptr<A> awaiter_;
};

/// Waits on the main thread for a wait object, and gives that object itself. Kept on purpose: every wait of this
/// engine is such an object, a timed wait too, so there is no form without a value.
template <class W>
class YieldInstructionAwaiter : public SharedAwaiter<CoroutineAwaiter<W*>> {
 public:
  YieldInstructionAwaiter(std::shared_ptr<CoroutineAwaiter<W*>> awaiter, std::shared_ptr<W> instruction)
      : SharedAwaiter<CoroutineAwaiter<W*>>(std::move(awaiter)), instruction_(std::move(instruction)) {}

  W& await_resume() const { return *this->Awaiter()->GetResult(); }

 private:
  std::shared_ptr<W> instruction_;  // Null for an object that the awaiting method holds itself.
};

/// Resumes on the main thread when an engine operation is done, or goes straight on, on any thread, when it is done
/// already. Kept on purpose: one that has a `Result()` gives it, so no getter is needed.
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
///
/// Kept on purpose: it is its own awaiter, as is `WaitForBackgroundThread`, rather than a `CoroutineAwaiter` that an
/// action completes. From another thread the method is handed over before the main thread is asked, so it always goes
/// on there, also when the main thread would have been done before the awaiting thread could look.
class WaitForMainThread : public YieldInstruction {
 public:
  static const WaitForMainThread Default;

  bool KeepWaiting() override { return false; }

  bool await_ready() const;
  void await_suspend(std::coroutine_handle<> method) const;
  void await_resume() const {}
};

/// Awaited, this moves the rest of a method to the thread pool, always: the method is handed over before the pool is
/// asked, as for `WaitForMainThread`.
class WaitForBackgroundThread {
 public:
  static const WaitForBackgroundThread Default;

  bool await_ready() const { return false; }
  void await_suspend(std::coroutine_handle<> method) const;
  void await_resume() const {}
};

/// The awaiter of each kind of thing that can be awaited.
namespace CoroutineAwaiterExtensions {

/// Starts `routine` on the main-thread executor, at once when called there, or at its next drain. The awaiter ends
/// with the routine, or fails with what it threw. Kept on purpose: public, with the typed form, as an extension class
/// is a namespace, which has no private members.
std::shared_ptr<CoroutineAwaiter<>> RunOnCoroutine(Routine routine);

/// As above; the awaiter's value is what `getter` reads on the main thread when the routine has ended.
///
/// Kept on purpose: a missing getter throws `ArgumentNullError` at the call, as the awaiter would otherwise never be
/// completed and the await never go on.
template <class TResult>
std::shared_ptr<CoroutineAwaiter<TResult>> RunOnCoroutine(Routine routine, std::function<TResult()> getter) {
  if (!getter) throw ArgumentNullError("getter");
  const auto awaiter = std::make_shared<CoroutineAwaiter<TResult>>();
  detail::RunFor(
      std::move(routine), awaiter,
      [awaiter](std::exception_ptr error) { awaiter->SetResult(TResult(), std::move(error)); },
      [awaiter, getter = std::move(getter)] {
        if (!awaiter->IsCompleted()) awaiter->SetResult(getter(), nullptr);
      });
  return awaiter;
}

inline SharedAwaiter<CoroutineAwaiter<>> GetAwaiter(Routine routine) {
  return SharedAwaiter(RunOnCoroutine(std::move(routine)));
}
inline WaitForMainThread GetAwaiter(const WaitForMainThread& wait) { return wait; }
inline WaitForBackgroundThread GetAwaiter(WaitForBackgroundThread wait) { return wait; }

/// An object that the method holds is waited on itself; a temporary one is kept by the awaiter.
template <class Instruction, class W = std::remove_cvref_t<Instruction>>
requires(std::derived_from<W, YieldInstruction> &&
         !std::same_as<W, WaitForMainThread>) YieldInstructionAwaiter<W> GetAwaiter(Instruction&& instruction) {
  std::shared_ptr<W> kept;
  W* waited = nullptr;
  if constexpr (std::is_lvalue_reference_v<Instruction> && !std::is_const_v<std::remove_reference_t<Instruction>>) {
    waited = &instruction;
  } else {
    kept = std::make_shared<W>(std::forward<Instruction>(instruction));
    waited = kept.get();
  }
  // The routine only borrows the object, which outlives the wait: the awaiting method or the awaiter holds it.
  const std::shared_ptr<YieldInstruction> borrowed(std::shared_ptr<void>(), waited);
  auto awaiter =
      RunOnCoroutine<W*>(detail::DoYieldInstruction(borrowed), std::function<W*()>([waited] { return waited; }));
  return YieldInstructionAwaiter<W>(std::move(awaiter), std::move(kept));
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

/// Kept on purpose: how `co_await` reaches `GetAwaiter`, as C++ asks the awaited value itself for its awaiter.
template <class Awaited, IAwaiter Awaiter = decltype(CoroutineAwaiterExtensions::GetAwaiter(std::declval<Awaited>()))>
Awaiter operator co_await(Awaited&& awaited) {
  return CoroutineAwaiterExtensions::GetAwaiter(std::forward<Awaited>(awaited));
}

/// Awaited from any thread, this resumes on the main thread after a span of real time, whatever the time scale. Kept on
/// purpose: the delay that a method awaits, which the language does not bring.
Routine RealTimeDelay(std::chrono::duration<float> delay);

/// Lets a routine wait for a task. The task's failure surfaces in the routine, unless it is a cancellation. Kept on
/// purpose: the error is the one that the task failed with, not an aggregate of it, as a task holds that one alone; a
/// task counts as cancelled when it failed with `OperationCanceledError`.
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
