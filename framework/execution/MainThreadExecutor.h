#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/scene/Behaviour.h"
#include "framework/asynchronous/AsyncResult.h"

namespace pulselane {

/// What other threads have left for the main thread. It outlives the executor's component, which they may not touch.
class MainThreadQueue {
 public:
  /// An action that another thread has posted.
  struct Work {
    std::function<void()> Action;
    /// Failed if the action never gets to run. May be null.
    std::shared_ptr<IPromise<>> Promise;
  };

  static MainThreadQueue& Ins();

  /// False, with nothing queued, while no executor drains the queue.
  bool Execute(Work work);
  void Stop(RoutineHandle routine);

  bool IsOpen() const { return isOpen_; }
  void Open() { isOpen_ = true; }
  /// Drops what is queued, and fails its promises so that no thread waits for them.
  void Close();

  /// Each trades the empty `batch` for what is queued, so that both buffers are reused.
  void TakeStops(std::vector<RoutineHandle>& batch);
  void TakeWork(std::vector<Work>& batch);

 private:
  std::mutex mutex_;
  std::atomic<bool> isOpen_ = false;
  std::vector<Work> pending_;
  std::vector<RoutineHandle> stopping_;
};

/// The hidden component behind `Executors`: it carries their routines and drains the `MainThreadQueue`.
class MainThreadExecutor : public Behaviour {
 public:
  static void Describe(TypeBuilder<MainThreadExecutor>& type);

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
  std::vector<RoutineHandle> stopping_;
};

}  // namespace pulselane
