#pragma once

#include <array>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <variant>
#include <vector>

#include "base/Error.h"
#include "framework/asynchronous/ProgressResult.h"
#include "framework/execution/Executors.h"

namespace pulselane {
namespace detail {

/// The life cycle that every startable task shares. A pool worker takes the task through its stages, and waits
/// whenever the body or a group of callbacks runs on the main thread.
class TaskLifeCycle : public virtual AsyncResult<> {
 public:
  /// True only after the finish callbacks, through every view of the task. Its completion callbacks and its waiters
  /// are told as soon as the outcome is set, before the post, error and finish callbacks.
  bool IsDone() const override { return AsyncResult<>::IsDone() && !running_; }

 protected:
  enum class Stage { PreExecute, Progress, PostExecute, Error, Finish, Count };

  /// What `WrapAction` makes of the body.
  /// Kept on purpose: asked for when the task starts, not when it is made, because a constructor of the base cannot
  /// reach an override of it.
  virtual std::function<void()> MakeRunner() = 0;
  void AddStageCallback(Stage stage, std::function<void()> callback, bool runOnMainThread);
  void StartAfter(int delayMilliseconds);
  /// A worker-thread progress callback gets the address of each reported value.
  void AddWorkerProgressCallback(std::function<void(const void*)> callback);
  void RunWorkerProgressCallbacks(const void* progress);

  /// The runner that a pool worker takes through the stages, around `body`, which completes the result.
  std::function<void()> Runner(std::function<void()> body);

  /// Polls the progress for the main-thread progress callbacks, once a frame while the result is pending.
  virtual Routine DoUpdateProgressOnMainThread();

 private:
  enum class Thread { Main, Worker, Count };
  using Callbacks = std::vector<std::function<void()>>;
  using CallbackTable = std::array<std::array<Callbacks, size_t(Thread::Count)>, size_t(Stage::Count)>;

  void StartNow();
  void RunBody(const std::function<void()>& body);
  void RunCallbacks(Stage stage, Thread thread);
  Callbacks CallbacksOf(Stage stage, Thread thread);
  void Retire();

  std::function<void()> action_;
  std::atomic<bool> started_ = false;
  std::atomic<bool> running_ = false;
  std::mutex stageMutex_;
  CallbackTable stageCallbacks_;
  std::vector<std::function<void(const void*)>> workerProgressCallbacks_;
};

/// The callback that is handed a task's value, or nothing for a task without one.
template <class T>
struct ValueCallback {
  using Type = std::function<void(const T&)>;
};
template <>
struct ValueCallback<void> {
  using Type = std::function<void()>;
};

/// The progress of a result of the form `R`, if it has any.
template <class R>
struct ProgressOf {
  using Type = std::monostate;
  static constexpr bool kHas = false;
};
template <class R>
requires requires { typename R::ProgressValue; }
struct ProgressOf<R> {
  using Type = typename R::ProgressValue;
  static constexpr bool kHas = true;
};

/// A task whose outcome is a result of the form `R`.
///
/// Kept on purpose: one template serves the plain, typed and progress tasks alike, so each has every constructor of
/// the others (a progress task may also be made from a function without a promise, and one without a value from a
/// bare routine), and `runOnMainThread` defaults to false in every form.
template <class R>
class StartableTask : public virtual R, public TaskLifeCycle {
  using Promise = std::shared_ptr<R>;
  using T = typename R::Value;
  using P = typename ProgressOf<R>::Type;

 public:
  /// The task ends when `task` returns, with the value that it returns. On the main thread only `task` runs there;
  /// the worker completes the result.
  /// Kept on purpose: a main-thread body that the ending application never ran fails the task with
  /// `ObjectDisposedError`, rather than succeeding without having run.
  template <std::invocable F>
  explicit StartableTask(F task, bool runOnMainThread = false) {
    auto work = Required<T()>(std::move(task));
    if (runOnMainThread) {
      work = [work]() -> T {
        if constexpr (std::is_void_v<T>) {
          Executors::RunOnMainThread(work, true);
          Executors::CheckDisposed();
        } else {
          T value = Executors::RunOnMainThread(work);
          Executors::CheckDisposed();
          return value;
        }
      };
    }
    SetBody(std::move(work));
    FollowProgress();
  }

  /// `task` completes the promise that it is given. A task on the main thread is never cancelable.
  template <std::invocable<Promise> F>
  requires(!MakesRoutine<F, Promise>) explicit StartableTask(F task, bool runOnMainThread = false,
                                                             bool cancelable = false) {
    SetCancelable(cancelable && !runOnMainThread);
    SetBody([this, task = Required<void(Promise)>(std::move(task)), runOnMainThread] {
      if (runOnMainThread) {
        Executors::RunOnMainThread([self = AsPromise(), task] { task(self); }, true);
        Executors::CheckDisposed();
      } else {
        task(AsPromise());
      }
      return WaitForPromise();
    });
    FollowProgress();
  }

  /// `task` makes a routine for the promise, which then runs on the main thread.
  template <std::invocable<Promise> F>
  requires MakesRoutine<F, Promise>
  explicit StartableTask(F task, bool cancelable = false) {
    SetCancelable(cancelable);
    SetBody([this, task = Required<Routine(Promise)>(std::move(task))] {
      Executors::RunOnCoroutine(task(AsPromise()), AsPromise());
      return WaitForPromise();
    });
    FollowProgress();
  }

  /// The task ends when the routine does. A task with a value has no such form: nothing could give the value.
  explicit StartableTask(Routine task, bool cancelable = false) requires std::is_void_v<T>
      : StartableTask([task](const Promise&) mutable { return std::move(task); }, cancelable) {
    if (!task) throw MissingTask();
  }

  using TaskLifeCycle::IsDone;

  /// Callbacks are added before `Start`. Those of one stage run on the main thread first, then on the worker.
  StartableTask& OnPreExecute(std::function<void()> callback, bool runOnMainThread = true) {
    return On(Stage::PreExecute, std::move(callback), runOnMainThread);
  }

  /// After success. The callback of a typed task takes the value.
  StartableTask& OnPostExecute(typename ValueCallback<T>::Type callback, bool runOnMainThread = true) {
    if constexpr (std::is_void_v<T>) {
      return On(Stage::PostExecute, std::move(callback), runOnMainThread);
    } else {
      return On(Stage::PostExecute, Bind(std::move(callback), &R::Result), runOnMainThread);
    }
  }

  /// After a failure or a cancellation.
  StartableTask& OnError(std::function<void(std::exception_ptr)> callback, bool runOnMainThread = true) {
    return On(Stage::Error, Bind(std::move(callback), &R::Exception), runOnMainThread);
  }

  StartableTask& OnFinish(std::function<void()> callback, bool runOnMainThread = true) {
    return On(Stage::Finish, std::move(callback), runOnMainThread);
  }

  /// A main-thread callback gets the current progress once per frame. Any other hears of every update as it is made,
  /// with the value that was reported.
  template <class Result = R>
  StartableTask& OnProgressUpdate(std::function<void(const typename Result::ProgressValue&)> callback,
                                  bool runOnMainThread = true) {
    if (runOnMainThread) return On(Stage::Progress, Bind(std::move(callback), &R::Progress), true);
    if (callback) {
      AddWorkerProgressCallback(
          [callback = std::move(callback)](const void* progress) { callback(*static_cast<const P*>(progress)); });
    }
    return *this;
  }

  /// A task runs at most once, and keeps itself alive while it does.
  StartableTask& Start(int delayMilliseconds = 0) {
    StartAfter(delayMilliseconds);
    return *this;
  }

 protected:
  /// The runner that a pool worker takes through the stages, around `body`, whose value completes the task.
  virtual std::function<void()> WrapAction(std::function<T()> body) {
    return Runner([this, body = std::move(body)] { Fulfil<R>(*this, body); });
  }

  /// The task's own progress callback: it tells the worker-thread progress callbacks while the result is pending.
  virtual void OnProgressChanged(const P& progress) { RunWorkerProgressCallbacks(&progress); }

 private:
  /// Only the plain `AsyncTask` names the missing parameter.
  static ArgumentNullError MissingTask() {
    if constexpr (std::same_as<R, AsyncResult<>>) return ArgumentNullError("task");
    return ArgumentNullError();
  }

  template <class Signature>
  static std::function<Signature> Required(std::function<Signature> task) {
    if (!task) throw MissingTask();
    return task;
  }

  Promise AsPromise() { return SharedFrom<R>(this); }

  void SetBody(std::function<T()> body) { body_ = std::move(body); }
  std::function<void()> MakeRunner() override { return WrapAction(std::exchange(body_, nullptr)); }

  /// Waits until the promise is done, and gives its value.
  T WaitForPromise() {
    if constexpr (std::is_void_v<T>) {
      AsyncResult<>::Synchronized().WaitForDone();
    } else {
      return AsyncResult<T>::Synchronized().WaitForResult();
    }
  }

  /// The task's own progress callback is the first that its result has.
  void FollowProgress() {
    if constexpr (ProgressOf<R>::kHas) {
      R::Callbackable().OnProgressCallback([this](const P& progress) { OnProgressChanged(progress); });
    }
  }

  StartableTask& On(Stage stage, std::function<void()> callback, bool runOnMainThread) {
    AddStageCallback(stage, std::move(callback), runOnMainThread);
    return *this;
  }

  std::function<void()> Bind(auto callback, auto getter) {
    if (!callback) return nullptr;
    return [this, callback = std::move(callback), getter] { callback((static_cast<R*>(this)->*getter)()); };
  }

  std::function<T()> body_;
};

}  // namespace detail

/// Work that is configured first and started later, with callbacks before and after it.
///
/// Kept on purpose: a task is its own result rather than holding one, so that each view of it is the result's own
/// and `shared_ptr`s of the task serve wherever a result is asked for.
template <class T = void>
using AsyncTask = detail::StartableTask<AsyncResult<T>>;

/// An `AsyncTask` whose body reports its progress.
template <class TProgress, class T = void>
using ProgressTask = detail::StartableTask<ProgressResult<TProgress, T>>;

/// The tasks' names for code that configures and starts one without having made it.
template <class T = void>
using IAsyncTask = AsyncTask<T>;
template <class TProgress, class T = void>
using IProgressTask = ProgressTask<TProgress, T>;

}  // namespace pulselane
