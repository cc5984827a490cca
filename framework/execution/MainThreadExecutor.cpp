/*
 * Threads post work and stop requests into one mutex-guarded queue, and a scene component empties
 * it on the main thread, in either its fixed or its ordinary update. The component opens the queue
 * in `OnCreate` and closes it in `OnDestroy`; posts outside that span are refused. A drain swaps
 * the lists out under the lock and runs them without it, so work may itself post more.
 */
#include "framework/execution/MainThreadExecutor.h"

#include <algorithm>
#include <chrono>

#include <fmt/format.h>

#include "base/Error.h"
#include "base/Global.h"
#include "engine/host/Clock.h"
#include "engine/host/RoutineRunner.h"
#include "engine/scene/SceneObject.h"
#include "framework/execution/Executors.h"
#include "framework/services/log/Log.h"

namespace pulselane {
namespace {

constexpr double kLongPassSeconds = 0.15;

// Catches per step, so one that throws is logged and the rest of the batch still runs.
void RunOrWarn(std::string_view what, const auto& step) {
  try {
    step();
  } catch (...) {
    Log::Warning(fmt::format("Task {} exception! error:{}", what, ErrorText(std::current_exception())));
  }
}

}  // namespace

MainThreadQueue& MainThreadQueue::Ins() { return Global<MainThreadQueue>::Get(); }

bool MainThreadQueue::Execute(Work work) {
  Work refused;  // Goes after the lock is released, as what it holds may run outside code as it goes.
  const std::lock_guard lock(mutex_);
  if (isOpen_ && (work.Action || work.Routine)) {
    pending_.push_back(std::move(work));
  } else {
    refused = std::move(work);
  }
  Recount();
  // Tells whether the queue is open, not whether the work was kept: empty work on an open queue is
  // dropped and still gives true.
  return isOpen_;
}

void MainThreadQueue::Stop(RoutineHandle routine) {
  const std::lock_guard lock(mutex_);
  if (isOpen_ && routine) stopping_.push_back({.Handle = std::move(routine)});
  Recount();
}

void MainThreadQueue::Stop(const pulselane::Routine& routine) {
  const std::lock_guard lock(mutex_);
  if (!isOpen_ || !routine) return;
  const auto unstarted = std::ranges::find(pending_, routine, &Work::Routine);
  if (unstarted != pending_.end()) {
    pending_.erase(unstarted);
  } else {
    stopping_.push_back({.Routine = routine});
  }
  Recount();
}

void MainThreadQueue::Close() {
  std::unique_lock lock(mutex_);
  isOpen_ = false;
  const auto dropped = std::exchange(pending_, {});
  // Held in a local only so that the handles, like the dropped work, are destroyed after the
  // unlock.
  const auto unstopped = std::exchange(stopping_, {});
  Recount();
  lock.unlock();

  // The promises fail outside the lock, since whatever they wake may post again and would block on
  // `mutex_`.
  for (const Work& work : dropped) {
    if (work.Promise) work.Promise->SetException(ObjectDisposedError("Executors"));
  }
}

void MainThreadQueue::TakeStops(std::vector<Stopping>& batch) {
  const std::lock_guard lock(mutex_);
  batch.swap(stopping_);
  Recount();
}

void MainThreadQueue::TakeWork(std::vector<Work>& batch) {
  const std::lock_guard lock(mutex_);
  batch.swap(pending_);
  Recount();
}

void Executors::MainThreadExecutor::Describe(TypeBuilder<Executors::MainThreadExecutor>& type) {
  type.Base<Behaviour>();
}

void Executors::MainThreadExecutor::Execute(std::function<void()> action, std::shared_ptr<IPromise<>> promise) {
  if (!action) return;
  // The promise is copied, not moved, as it is still needed below when the queue refuses the work.
  if (MainThreadQueue::Ins().Execute({.Action = std::move(action), .Promise = promise})) return;
  if (promise) promise->SetException(ObjectDisposedError("Executors"));
}

void Executors::MainThreadExecutor::OnCreate() { MainThreadQueue::Ins().Open(); }

void Executors::MainThreadExecutor::FixedUpdate() {
  if (UseFixedUpdate) Drain();
}

void Executors::MainThreadExecutor::Update() {
  if (!UseFixedUpdate) Drain();
}

void Executors::MainThreadExecutor::OnQuit() {
  StopAllRoutines();
  Executors::Destroy();
  Destroy(GetSceneObject());
}

void Executors::MainThreadExecutor::OnDestroy() { MainThreadQueue::Ins().Close(); }

void Executors::MainThreadExecutor::Drain() {
  if (MainThreadQueue::Ins().IsEmpty()) return;
  // Stops go first: if a running routine is stopped and posted again between two drains, the
  // reverse order would start it and then stop it.
  StopPass();
  RunPass();
}

void Executors::MainThreadExecutor::StopPass() {
  MainThreadQueue::Ins().TakeStops(stopping_);
  for (const auto& [handle, routine] : stopping_) {
    RunOrWarn("stop", [&] { handle ? handle->Stop() : RoutineRunner::Get().Stop(routine); });
  }
  stopping_.clear();
}

void Executors::MainThreadExecutor::RunPass() {
  // Work posted by a running action goes to the queue, not to this batch, so an action that
  // reposts itself runs once per drain instead of forever.
  MainThreadQueue::Ins().TakeWork(running_);
  if (running_.empty()) return;

  const double start = Clock::RealTime();
  for (const auto& work : running_) {
    RunOrWarn("execution", [&] { work.Action ? work.Action() : void(StartRoutine(work.Routine)); });
  }
  running_.clear();

  // Read after the clear, so the time includes destroying what the work captured. A pass of 0.25 s
  // logs 250; one of 0.1 s logs nothing.
  const double elapsed = Clock::RealTime() - start;
  if (elapsed > kLongPassSeconds) {
    Log::Msg(fmt::format(
        "The running time of tasks in the main thread executor is too long.these tasks take {} milliseconds.",
        static_cast<int>(elapsed * 1000)));
  }
}

}  // namespace pulselane
