#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/scene/Behaviour.h"
#include "framework/asynchronous/AsyncResult.h"

namespace pulselane {

/// What other threads have left for the main thread. Kept on purpose: one queue for the process rather than lists of
/// the component, as it outlives the executor's component, which they may not touch.
class MainThreadQueue {
 public:
  /// An action or a routine that another thread has posted.
  struct Work {
    std::function<void()> Action;
    /// Failed if the action never gets to run. May be null.
    std::shared_ptr<IPromise<>> Promise;
    /// Started on the executor, when there is no action.
    pulselane::Routine Routine;
  };

  /// A routine to stop: a started one, or one that may not have started yet.
  struct Stopping {
    RoutineHandle Handle;
    pulselane::Routine Routine;
  };

  static MainThreadQueue& Ins();

  /// False, with nothing queued, while no executor drains the queue. Empty work is ignored.
  bool Execute(Work work);
  void Stop(RoutineHandle routine);
  /// Takes the routine off the queue if it has not started yet, and stops it in the next drain otherwise.
  void Stop(const pulselane::Routine& routine);

  bool IsOpen() const { return isOpen_; }
  /// Whether nothing is queued, read without the lock: what an idle drain asks.
  bool IsEmpty() const { return queued_ == 0; }
  void Open() { isOpen_ = true; }
  /// Drops what is queued, and fails its promises so that no thread waits for them.
  void Close();

  /// Each trades the empty `batch` for what is queued, so that both buffers are reused.
  void TakeStops(std::vector<Stopping>& batch);
  void TakeWork(std::vector<Work>& batch);

 private:
  /// Called with `mutex_` held, after each change.
  void Recount() { queued_ = pending_.size() + stopping_.size(); }

  std::mutex mutex_;
  std::atomic<bool> isOpen_ = false;
  std::atomic<size_t> queued_ = 0;
  std::vector<Work> pending_;
  std::vector<Stopping> stopping_;
};

namespace Executors {

/// The hidden component behind `Executors`: it carries their routines and drains the `MainThreadQueue`. Its scene
/// object is kept across scenes and hidden from scene queries.
///
/// Kept on purpose: `Execute` and `Stop` are static. Any thread may hand work or stops over, and these go to the
/// queue, which outlives the component; only the main thread touches the component itself. So no other thread needs
/// to hold the component, nor any lock while it hands work over.
class MainThreadExecutor : public Behaviour {
 public:
  static void Describe(TypeBuilder<MainThreadExecutor>& type);

  /// Queued for the next drain; an empty action or routine is ignored. A `promise` fails with `ObjectDisposedError`
  /// when the action is not queued, as no executor drains the queue any more, or when the application ends before
  /// the action has run, so that no thread waits for it for good.
  static void Execute(std::function<void()> action, std::shared_ptr<IPromise<>> promise = nullptr);
  static void Execute(Routine routine) { MainThreadQueue::Ins().Execute({.Routine = std::move(routine)}); }
  static void Stop(RoutineHandle routine) { MainThreadQueue::Ins().Stop(std::move(routine)); }
  /// Takes the routine off the queue if it has not started yet, and stops it in the next drain otherwise.
  static void Stop(const Routine& routine) { MainThreadQueue::Ins().Stop(routine); }

  /// Main thread only.
  bool UseFixedUpdate = true;

 protected:
  void OnCreate() override;
  void FixedUpdate() override;
  void Update() override;
  void OnQuit() override;
  void OnDestroy() override;

 private:
  void Drain();
  void StopPass();
  void RunPass();

  std::vector<MainThreadQueue::Work> running_;
  std::vector<MainThreadQueue::Stopping> stopping_;
};

}  // namespace Executors

}  // namespace pulselane
