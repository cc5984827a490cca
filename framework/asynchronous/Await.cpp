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

// A task goes on to its post and finish callbacks after its outcome is set, and those who wait for it go on meanwhile.
void detail::RequireSuccess(const IAsyncResult<>& result) {
  if (!result.AsyncResult<>::IsDone()) throw Error("The task is not finished yet");
  if (result.Exception()) std::rethrow_exception(result.Exception());
}

Routine detail::DoYieldInstruction(std::shared_ptr<YieldInstruction> instruction) { co_yield instruction; }

// The method is handed over before the main thread is asked, so that it resumes there even if the operation is done by
// then.
void detail::ResumeWhenDone(std::shared_ptr<AsyncOperation> operation, std::coroutine_handle<> method) {
  const auto completion = std::make_shared<AsyncResult<>>();
  ResumeWhenDone(completion, method);
  Executors::RunOnMainThread([operation = std::move(operation), completion] {
    if (operation->IsDone()) return completion->SetResult();
    operation->Completed.Add([completion] { completion->SetResult(); }).Detach();
  });
}

CoroutineAwaiter::CoroutineAwaiter(Routine routine) {
  if (!routine) throw ArgumentNullError("routine");
  RunFor(std::move(routine), owner_);
}

// The routine ends on the main thread. A method that another thread hands over after that end is sent there too.
void CoroutineAwaiter::await_suspend(std::coroutine_handle<> method) {
  const auto ended = std::move(owner_);
  ended->Callbackable().OnCallback([resume = Continuation(method)](IAsyncResult<>&) {
    if (Executors::IsMainThread()) return resume();
    Executors::RunOnMainThread(resume);
  });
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
