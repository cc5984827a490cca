#include "framework/execution/Executors.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "base/Error.h"
#include "base/Global.h"
#include "base/System.h"
#include "base/async/ThreadPool.h"
#include "engine/scene/SceneObject.h"
#include "framework/execution/Guard.h"
#include "framework/execution/InterceptableEnumerator.h"
#include "framework/execution/MainThreadExecutor.h"
#include "framework/services/log/Log.h"

namespace pulselane {
namespace {

struct ExecutorsState {
  std::mutex CreationMutex;
  std::atomic<bool> Disposed = false;
  std::atomic<std::thread::id> MainThread;
  Handle<Executors::MainThreadExecutor> Executor;  // For the main thread only; the others go through the queue.
};

ExecutorsState& State() { return Global<ExecutorsState>::Get(); }

// Kept on purpose: the end of the thread pool counts too, so that pool work that wakes at the end starts nothing.
bool IsDisposed() { return State().Disposed || Executors::QuitToken().stop_requested(); }

bool IsAvailable() { return !IsDisposed() && MainThreadQueue::Ins().IsOpen(); }

/// Runs `action` at once on the main thread, and queues it from any other.
void Dispatch(std::function<void()> action, const std::shared_ptr<IPromise<>>& promise) {
  if (Executors::IsMainThread()) return action();
  if (MainThreadQueue::Ins().Execute({.Action = std::move(action), .Promise = promise})) return;
  if (!IsDisposed()) throw ArgumentNullError("executor");
  if (promise) promise->SetException(ObjectDisposedError("Executors"));
}

void RunAndComplete(const std::function<void()>& work, IPromise<>& promise) {
  FailOnError(promise, [&] {
    Executors::CheckDisposed();
    work();
    promise.SetResult();
  });
}

Routine WrapEnumerator(Routine routine, const std::shared_ptr<IPromise<>>& promise) {
  const auto steps = InterceptableEnumerator::Around(std::move(routine));
  steps->RegisterConditionBlock([promise] { return !promise->IsCancellationRequested(); });
  steps->RegisterCatchBlock([promise](const std::exception_ptr& error) {
    promise->SetException(error);
    Log::Error(ErrorText(error));
  });
  steps->RegisterFinallyBlock([promise] {
    // Kept on purpose: a thread that has requested cancellation may not have carried it out yet, and the routine that
    // the condition has just ended must not complete its promise with "No value given the Result" before it does.
    if (promise->IsCancellationRequested()) promise->SetCancelled();
    if (promise->IsDone()) return;
    if (promise->ExpectsValue()) {
      promise->SetException("No value given the Result");
    } else {
      promise->SetResult();
    }
  });
  return steps;
}

/// Starts `routine` for `promise` on the main thread, and hands its handle to `onStarted` there.
void StartFor(Routine routine, const std::shared_ptr<IPromise<>>& promise, auto onStarted) {
  // Moved rather than copied, so that the routine's last owner is on the main thread.
  auto start = [routine = std::move(routine), promise, onStarted] {
    FailOnError(*promise, [&] { onStarted(State().Executor->StartRoutine(WrapEnumerator(routine, promise))); });
  };
  FailOnError(*promise, [&] {
    Executors::CheckDisposed();
    if (!IsAvailable()) throw ArgumentNullError("executor");
    Dispatch(std::move(start), promise);
  });
}

}  // namespace

void detail::CompleteOnMainThread(std::function<void()> work, std::shared_ptr<IPromise<>> promise) {
  if (!promise) throw ArgumentNullError("promise");
  FailOnError(*promise, [&] {
    Executors::CheckDisposed();
    Dispatch([work = std::move(work), promise] { RunAndComplete(work, *promise); }, promise);
  });
}

void detail::DoRunAsync(std::function<void()> action) { ThreadPool::Get().Run(std::move(action)); }

void detail::CompleteOnPool(std::function<void()> work, std::shared_ptr<IPromise<>> promise) {
  DoRunAsync([work = std::move(work), promise = std::move(promise)] { RunAndComplete(work, *promise); });
}

void detail::DoRunOnCoroutine(Routine routine, std::shared_ptr<ICoroutinePromise<>> promise) {
  StartFor(std::move(routine), promise, [promise](RoutineHandle handle) { promise->AddCoroutine(std::move(handle)); });
}

namespace Executors {

void Create(bool dontDestroy, bool useFixedUpdate) {
  ExecutorsState& state = State();
  const std::lock_guard lock(state.CreationMutex);
  // Kept on purpose: nothing is created again once the application has ended.
  if (MainThreadQueue::Ins().IsOpen() || IsDisposed()) return;
  try {
    state.MainThread = std::this_thread::get_id();
    const auto object = SceneObject::Create("MainThreadExecutor");
    object->HideFromQueries();  // Kept on purpose: what hide flags 61 come to in this engine.
    if (dontDestroy) object->KeepAcrossScenes();
    state.Executor = object->AddComponent<MainThreadExecutor>();
    state.Executor->UseFixedUpdate = useFixedUpdate;
  } catch (...) {
    Log::Error("Start Executors failure.Exception:" + ErrorText(std::current_exception()));
  }
}

void OnRuntimeCreate() { Create(); }

// Kept on purpose: it also closes the queue, failing the promises of what is still queued, so that no thread waits for
// them for good.
void Destroy() {
  State().Disposed = true;
  MainThreadQueue::Ins().Close();
}

void CheckDisposed() {
  if (IsDisposed()) throw ObjectDisposedError("Executors");
}

bool UseFixedUpdate() { return State().Executor->UseFixedUpdate; }

void SetUseFixedUpdate(bool useFixedUpdate) { State().Executor->UseFixedUpdate = useFixedUpdate; }

bool IsMainThread() { return std::this_thread::get_id() == State().MainThread; }

std::stop_token QuitToken() { return ThreadPool::Get().StopToken(); }

void Sleep(std::chrono::nanoseconds duration) {
  std::mutex mutex;
  std::unique_lock lock(mutex);
  // Kept on purpose: a sleep longer than the clock can count lasts until the end, like a wait of that length.
  std::condition_variable_any().wait_until(lock, QuitToken(), SteadyDeadlineAfter(duration), [] { return false; });
  CheckDisposed();
}

void RunOnMainThread(std::function<void()> action, bool waitForExecution) {
  if (IsDisposed()) return;
  if (waitForExecution) {
    const auto result = std::make_shared<AsyncResult<>>();
    detail::CompleteOnMainThread(std::move(action), result);
    result->Synchronized().WaitForResult();
  } else {
    Dispatch(std::move(action), nullptr);
  }
}

pulselane::WaitWhile WaitWhile(std::function<bool()> predicate) {
  if (!IsMainThread() || !State().Executor) throw NotSupportedError("The function must execute on main thread.");
  return pulselane::WaitWhile(std::move(predicate));
}

void RunOnCoroutineNoReturn(Routine routine) {
  if (!routine || !IsAvailable()) return;
  if (IsMainThread()) {
    State().Executor->StartRoutine(std::move(routine));
  } else {
    MainThreadExecutor::Execute(std::move(routine));
  }
}

RoutineHandle RunOnCoroutineReturn(Routine routine) {
  if (!IsAvailable()) return {};
  return RunOnMainThread([routine = std::move(routine)] { return State().Executor->StartRoutine(routine); });
}

void StopCoroutine(const RoutineHandle& routine) {
  if (!routine || !IsAvailable()) return;
  if (IsMainThread()) {
    routine->Stop();
  } else {
    MainThreadExecutor::Stop(routine);
  }
}

std::shared_ptr<IAsyncResult<>> RunOnCoroutine(Routine routine) {
  const auto result = std::make_shared<CoroutineResult<>>();
  detail::DoRunOnCoroutine(std::move(routine), result);
  return result;
}

void RunOnCoroutine(Routine routine, std::shared_ptr<IPromise<>> promise) {
  if (!promise) {
    // Kept on purpose: with nothing to fail, the routine runs as a bare one does after the end and without an executor,
    // and its failure is still logged.
    if (IsDisposed()) return;
    if (!IsAvailable()) throw ArgumentNullError("executor");
    const auto steps = InterceptableEnumerator::Around(std::move(routine));
    steps->RegisterCatchBlock([](const std::exception_ptr& error) { Log::Error(ErrorText(error)); });
    return RunOnCoroutineNoReturn(steps);
  }
  StartFor(std::move(routine), promise, [](const RoutineHandle&) {});
}

}  // namespace Executors

namespace {

// `Executors` offers the operations of `ICoroutineExecutor` as free functions: what forwards to them meets it.
struct ForwardsToExecutors {
  static void RunOnCoroutineNoReturn(Routine routine) { Executors::RunOnCoroutineNoReturn(std::move(routine)); }
  static auto RunOnCoroutine(auto&& routineOrMaker) {
    return Executors::RunOnCoroutine(std::forward<decltype(routineOrMaker)>(routineOrMaker));
  }
};
static_assert(ICoroutineExecutor<ForwardsToExecutors>);

}  // namespace
}  // namespace pulselane
