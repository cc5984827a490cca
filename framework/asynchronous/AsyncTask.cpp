#include "framework/asynchronous/AsyncTask.h"

#include "framework/execution/Guard.h"
#include "framework/services/log/Log.h"

namespace pulselane::detail {

WaitWhile TaskLifeCycle::WaitForDone() {
  return Executors::WaitWhile([self = SharedFrom(this)] { return !self->IsDone(); });
}

void TaskLifeCycle::SetBody(std::function<void()> body, bool runOnMainThread) {
  body_ = std::move(body);
  bodyOnMainThread_ = runOnMainThread;
}

void TaskLifeCycle::AddStageCallback(Stage stage, std::function<void()> callback, bool runOnMainThread) {
  if (!callback) return;
  const std::lock_guard lock(stageMutex_);
  stageCallbacks_[size_t(stage)][size_t(runOnMainThread ? Thread::Main : Thread::Worker)].push_back(
      std::move(callback));
}

void TaskLifeCycle::StartAfter(int delayMilliseconds) {
  if (delayMilliseconds <= 0) return StartNow();
  Executors::RunAsync([self = SharedFrom(this), delayMilliseconds] {
    Executors::Sleep(std::chrono::milliseconds(delayMilliseconds));
    if (!self->IsDone() && !self->running_) self->StartNow();
  });
}

void TaskLifeCycle::StartNow() {
  if (IsDone()) return Log::Warning("The task has been done!");
  if (running_.exchange(true)) return Log::Warning("The task is running!");
  // Another start may have run the whole task between the two tests above.
  if (started_.exchange(true)) return running_.store(false);

  WarnOnError([this] {
    RunCallbacks(Stage::PreExecute, Thread::Main);
    if (!CallbacksOf(Stage::Progress, Thread::Main).empty()) Executors::RunOnCoroutineNoReturn(PollProgress());
  });
  const auto run = Executors::RunAsync([self = SharedFrom(this)] { self->RunOnWorker(); });
  run->Callbackable().OnCallback([self = SharedFrom(this)](IAsyncResult<>& ended) {
    // The run itself fails only when the application quits before a worker has taken it up.
    if (ended.Exception()) self->SetException(ended.Exception());
    self->Retire();
  });
}

void TaskLifeCycle::RunOnWorker() {
  WarnOnError([this] { RunCallbacks(Stage::PreExecute, Thread::Worker); });
  RunBody();
  for (const Stage stage : {Exception() ? Stage::Error : Stage::PostExecute, Stage::Finish}) {
    WarnOnError([&] {
      RunCallbacks(stage, Thread::Main);
      RunCallbacks(stage, Thread::Worker);
    });
  }
}

void TaskLifeCycle::RunBody() {
  if (IsCancellationRequested()) return SetCancelled();
  FailOnError(*this, [this] {
    if (bodyOnMainThread_) {
      Executors::RunOnMainThread([self = SharedFrom(this), body = body_] { body(); }, true);
      Executors::CheckDisposed();
    } else {
      body_();
    }
    Synchronized().WaitForDone();
  });
}

// Work handed to the main thread owns what it uses: the waiting worker gives up when the application ends.
void TaskLifeCycle::RunCallbacks(Stage stage, Thread thread) {
  Callbacks callbacks = CallbacksOf(stage, thread);
  if (callbacks.empty()) return;
  auto runAll = [self = SharedFrom(this), callbacks = std::move(callbacks)] {
    for (const auto& callback : callbacks) callback();
  };
  if (thread == Thread::Main) {
    Executors::RunOnMainThread(std::move(runAll), true);
  } else {
    runAll();
  }
}

TaskLifeCycle::Callbacks TaskLifeCycle::CallbacksOf(Stage stage, Thread thread) {
  const std::lock_guard lock(stageMutex_);
  return stageCallbacks_[size_t(stage)][size_t(thread)];
}

void TaskLifeCycle::OnProgressChanged() {
  if (!AsyncResult<>::IsDone()) WarnOnError([this] { RunCallbacks(Stage::Progress, Thread::Worker); });
}

Routine TaskLifeCycle::PollProgress() {
  while (!AsyncResult<>::IsDone()) {
    WarnOnError([this] { RunCallbacks(Stage::Progress, Thread::Main); });
    co_yield NextFrame;
  }
}

// The body and the callbacks often hold the task, so it lets go of them.
void TaskLifeCycle::Retire() {
  body_ = nullptr;
  CallbackTable spent;
  {
    const std::lock_guard lock(stageMutex_);
    spent.swap(stageCallbacks_);
  }
  running_ = false;
}

}  // namespace pulselane::detail
