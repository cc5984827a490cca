#include "framework/asynchronous/AsyncTask.h"

#include "framework/execution/Guard.h"
#include "framework/services/log/Log.h"

namespace pulselane::detail {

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
  action_ = MakeRunner();

  WarnOnError([this] {
    RunCallbacks(Stage::PreExecute, Thread::Main);
    if (!CallbacksOf(Stage::Progress, Thread::Main).empty()) {
      Executors::RunOnCoroutineNoReturn(DoUpdateProgressOnMainThread());
    }
  });
  const auto run = Executors::RunAsync([self = SharedFrom(this)] { self->action_(); });
  run->Callbackable().OnCallback([self = SharedFrom(this)](IAsyncResult<>& ended) {
    // Kept on purpose: the run itself fails only when the application quits before a worker has taken it up, and the
    // task then fails with it rather than staying pending for good.
    if (ended.Exception()) self->SetException(ended.Exception());
    self->Retire();
  });
}

std::function<void()> TaskLifeCycle::Runner(std::function<void()> body) {
  return [this, body = std::move(body)] {
    WarnOnError([this] { RunCallbacks(Stage::PreExecute, Thread::Worker); });
    RunBody(body);
    for (const Stage stage : {Exception() ? Stage::Error : Stage::PostExecute, Stage::Finish}) {
      WarnOnError([&] {
        RunCallbacks(stage, Thread::Main);
        RunCallbacks(stage, Thread::Worker);
      });
    }
  };
}

void TaskLifeCycle::RunBody(const std::function<void()>& body) {
  if (IsCancellationRequested()) return SetCancelled();
  FailOnError(*this, body);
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

void TaskLifeCycle::AddWorkerProgressCallback(std::function<void(const void*)> callback) {
  const std::lock_guard lock(stageMutex_);
  workerProgressCallbacks_.push_back(std::move(callback));
}

void TaskLifeCycle::RunWorkerProgressCallbacks(const void* progress) {
  if (AsyncResult<>::IsDone()) return;
  std::vector<std::function<void(const void*)>> callbacks;
  {
    const std::lock_guard lock(stageMutex_);
    callbacks = workerProgressCallbacks_;
  }
  WarnOnError([&] {
    for (const auto& callback : callbacks) callback(progress);
  });
}

Routine TaskLifeCycle::DoUpdateProgressOnMainThread() {
  while (!AsyncResult<>::IsDone()) {
    WarnOnError([this] { RunCallbacks(Stage::Progress, Thread::Main); });
    co_yield NextFrame;
  }
}

// The body and the callbacks often hold the task, so it lets go of them.
void TaskLifeCycle::Retire() {
  const auto spentAction = std::exchange(action_, nullptr);
  CallbackTable spent;
  std::vector<std::function<void(const void*)>> spentProgress;
  {
    const std::lock_guard lock(stageMutex_);
    spent.swap(stageCallbacks_);
    spentProgress.swap(workerProgressCallbacks_);
  }
  running_ = false;
}

}  // namespace pulselane::detail
