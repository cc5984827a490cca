#include "framework/asynchronous/Await.h"

#include "framework/execution/Executors.h"
#include "framework/execution/InterceptableEnumerator.h"

namespace pulselane {
namespace {

void RunFor(Routine routine, const std::shared_ptr<IPromise<>>& ended) {
  const auto steps = InterceptableEnumerator::Around(std::move(routine));
  steps->RegisterCatchBlock([ended](std::exception_ptr error) { ended->SetException(std::move(error)); });
  steps->RegisterFinallyBlock([ended] { ended->SetResult(); });
  Executors::RunOnCoroutineNoReturn(steps);
}

}  // namespace

void detail::ResumeWhenDone(std::shared_ptr<IAsyncResult<>> result, std::coroutine_handle<> method) {
  result->Callbackable().OnCallback([resume = Continuation(method)](IAsyncResult<>&) { resume(); });
}

void detail::RequireSuccess(const IAsyncResult<>& result) {
  if (!result.IsDone()) throw Error("The task is not finished yet");
  if (result.Exception()) std::rethrow_exception(result.Exception());
}

Routine detail::DoYieldInstruction(std::shared_ptr<YieldInstruction> instruction) { co_yield instruction; }

std::shared_ptr<IAsyncResult<>> detail::CompletionOf(std::shared_ptr<AsyncOperation> operation) {
  if (!operation) throw ArgumentNullError("asyncOperation");
  const auto completion = std::make_shared<AsyncResult<>>();
  Executors::RunOnMainThread([operation, completion] {
    if (operation->IsDone()) return completion->SetResult();
    operation->Completed.Add([completion] { completion->SetResult(); }).Detach();
  });
  return completion;
}

bool CoroutineAwaiter::await_ready() {
  if (!routine_) throw ArgumentNullError("routine");
  if (!Executors::IsMainThread()) return false;
  RunFor(std::exchange(routine_, {}), owner_);
  return ended_->IsDone();
}

// Another thread hands the routine over only after it has suspended, or it might find the routine ended and go on.
void CoroutineAwaiter::await_suspend(std::coroutine_handle<> method) {
  const auto ended = std::move(owner_);
  Routine unstarted = std::move(routine_);
  detail::ResumeWhenDone(ended, method);
  if (unstarted) RunFor(std::move(unstarted), ended);
}

const WaitForMainThread WaitForMainThread::Default;

bool WaitForMainThread::await_ready() const { return Executors::IsMainThread(); }

void WaitForMainThread::await_suspend(std::coroutine_handle<> method) const {
  Executors::RunOnMainThread(Continuation(method));
}

const WaitForBackgroundThread WaitForBackgroundThread::Default;

void WaitForBackgroundThread::await_suspend(std::coroutine_handle<> method) const {
  Executors::RunAsync(Continuation(method));
}

Routine RealTimeDelay(std::chrono::duration<float> delay) { co_yield WaitForRealSeconds(delay.count()); }

}  // namespace pulselane
