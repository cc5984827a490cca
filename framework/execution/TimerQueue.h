#pragma once

#include <chrono>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>

#include "framework/execution/TimerExecutor.h"

namespace pulselane {

/// A scheduled command. Its queue owns it and its task only points to it, so a command may safely hold its own task.
class TimerJob : public std::enable_shared_from_this<TimerJob> {
 public:
  TimerJob(std::shared_ptr<detail::TimerTask> task, const std::shared_ptr<TimerQueue>& queue);
  virtual ~TimerJob() = default;

  /// Queues the first run.
  void Schedule(std::chrono::nanoseconds delay);
  virtual void Run(TimerQueue& queue) = 0;
  /// Takes the job off its queue ahead of a cancellation. False when it is too late for one.
  virtual bool Withdraw();

  IPromise<>& Promise() const { return *task_; }

 protected:
  /// Due times count from the first, so a late run does not shift the ones after it.
  void ScheduleNext(TimerQueue& queue, std::chrono::nanoseconds period);
  bool LeaveQueue();

 private:
  friend class TimerQueue;

  std::shared_ptr<detail::TimerTask> task_;
  std::weak_ptr<TimerQueue> queue_;
  std::chrono::nanoseconds due_{};  // Guarded by the queue's mutex.
};

/// The jobs of one timer executor, in the order in which they fall due. Subclasses bring the clock and the loop.
class TimerQueue : public std::enable_shared_from_this<TimerQueue> {
 public:
  virtual ~TimerQueue() = default;

  void Start();
  void Stop();
  void CheckStarted();
  /// Nothing more will be scheduled, so the loop may end with its last job.
  void Close();

  /// Queues `job` for `step` after its last due time.
  /// Kept on purpose: a stopped queue cancels it instead, so that a run that was under way while the executor stopped
  /// does not queue its task again for a later start.
  void Add(const std::shared_ptr<TimerJob>& job, std::chrono::nanoseconds step);
  bool Remove(const TimerJob& job);

  virtual std::chrono::nanoseconds Now() const = 0;
  virtual bool IsFrameStepped() const = 0;

 protected:
  /// Starts the loop that serves the queue for as long as `IsServing(shift)`.
  virtual void BeginServing(int shift) = 0;
  /// The loop of this start has broken off: the queue stops, keeping its jobs for the next start.
  void Halt(int shift);

  // These two are called with `mutex_` held.
  bool IsServing(int shift) const;
  std::shared_ptr<TimerJob> TakeDue();

  /// Runs a job that `TakeDue` has handed out.
  void Run(TimerJob& job);

  std::mutex mutex_;
  std::condition_variable_any changed_;
  std::multimap<std::chrono::nanoseconds, std::shared_ptr<TimerJob>> jobs_;
  uint64_t revision_ = 0;

 private:
  void NoteChange();

  bool running_ = false;
  bool closed_ = false;
  int shift_ = 0;  // Counts the starts, so that the loop from before a quick restart still ends.
  int dispatched_ = 0;
};

}  // namespace pulselane
