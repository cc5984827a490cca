#include "framework/asynchronous/Await.h"

#include "framework/execution/Executors.h"
#include "framework/execution/InterceptableEnumerator.h"

namespace pulselane {
void detail::RunFor(Routine routine, const std::shared_ptr<CoroutineAwaiter<>>& awaiter,
                    std::function<void(std::exception_ptr)> onException, std::function<void()> onFinally) {
  // An empty routine fails the awaiter at its first step, as the wrapper finds nothing to step.
  awaiter->ResumeOnMainThread();
  const auto steps = InterceptableEnumerator::Around(std::move(routine));
  steps->RegisterCatchBlock(std::move(onException));
  steps->RegisterFinallyBlock(std::move(onFinally));
  Executors::RunOnCoroutineNoReturn(steps);
}

std::shared_ptr<CoroutineAwaiter<>> CoroutineAwaiterExtensions::RunOnCoroutine(Routine routine) {
  const auto awaiter = std::make_shared<CoroutineAwaiter<>>();
  detail::RunFor(
      std::move(routine), awaiter, [awaiter](std::exception_ptr error) { awaiter->SetResult(std::move(error)); },
      [awaiter] {
        if (!awaiter->IsCompleted()) awaiter->SetResult(nullptr);
      });
  return awaiter;
}

void CoroutineAwaiter<>::Complete(std::exception_ptr exception, const std::function<void()>& store) {
  std::vector<std::function<void()>> continuations;
  {
    const std::lock_guard lock(lock_);
    if (done_) return;
    store();
    exception_ = std::move(exception);
    done_ = true;
    continuations = std::exchange(continuation_, {});
  }
  // Kept on purpose: they run after the lock is left, not under it. A continuation that waits for another thread,
  // which asks this awaiter for its outcome, would otherwise wait for good.
  for (const auto& continuation : continuations) {
    try {
      continuation();
    } catch (...) {
      // A continuation's failure is not the awaited work's.
    }
  }
}

void CoroutineAwaiter<>::UnsafeOnCompleted(std::function<void()> continuation) {
  if (!continuation) throw ArgumentNullError("continuation");
  // The continuation may resume, or drop, the method that holds the last reference to this awaiter. It runs out of
  // the lock, as in `Complete`.
  const std::shared_ptr<const Object> self = weak_from_this().lock();
  bool toMainThread = false;
  {
    const std::lock_guard lock(lock_);
    if (!done_) return continuation_.push_back(std::move(continuation));
    toMainThread = resumeOnMainThread_ && !Executors::IsMainThread();
  }
  if (toMainThread) return Executors::RunOnMainThread(std::move(continuation));
  continuation();
}

void CoroutineAwaiter<>::RequireSuccess() const {
  {
    const std::lock_guard lock(lock_);
    if (!done_) throw Error("The task is not finished yet");
  }
  if (exception_) std::rethrow_exception(exception_);
}

void CoroutineAwaiter<>::GetResult() const { RequireSuccess(); }

void detail::ResumeWhenDone(std::shared_ptr<IAsyncResult<>> result, std::coroutine_handle<> method) {
  result->Callbackable().OnCallback([resume = Continuation(method)](IAsyncResult<>&) { resume(); });
}

// Kept on purpose: done is the outcome of the result itself, not a task's `IsDone`, which waits for its post and finish
// callbacks too. A method that awaits a task goes on as soon as the outcome is set.
void detail::RequireSuccess(const IAsyncResult<>& result) {
  if (!result.AsyncResult<>::IsDone()) throw Error("The task is not finished yet");
  if (result.Exception()) std::rethrow_exception(result.Exception());
}

Routine detail::DoYieldInstruction(std::shared_ptr<YieldInstruction> instruction) { co_yield instruction; }

// Kept on purpose: the method is handed over before the main thread is asked, so that it resumes there, at the next
// drain, even if the operation is done by then. The operation empties its event once it has raised it, so the handler
// needs no removal when the method goes on.
void detail::ResumeWhenDone(std::shared_ptr<AsyncOperation> operation, std::coroutine_handle<> method) {
  const auto completion = std::make_shared<AsyncResult<>>();
  ResumeWhenDone(completion, method);
  Executors::RunOnMainThread([operation = std::move(operation), completion] {
    if (operation->IsDone()) return completion->SetResult();
    operation->Completed.Add([completion] { completion->SetResult(); }).Detach();
  });
}

const WaitForMainThread WaitForMainThread::Default;

// After the end nothing runs on the main thread any more: the method never goes on, there or anywhere else.
bool WaitForMainThread::await_ready() const {
  if (!Executors::IsMainThread()) return false;
  try {
    Executors::CheckDisposed();
  } catch (const ObjectDisposedError&) {
    return false;
  }
  return true;
}

void WaitForMainThread::await_suspend(std::coroutine_handle<> method) const {
  Executors::RunOnMainThread(Continuation(method));
}

const WaitForBackgroundThread WaitForBackgroundThread::Default;

void WaitForBackgroundThread::await_suspend(std::coroutine_handle<> method) const {
  Executors::RunAsync(Continuation(method));
}

Routine RealTimeDelay(std::chrono::duration<float> delay) { co_yield WaitForRealSeconds(delay.count()); }

}  // namespace pulselane
