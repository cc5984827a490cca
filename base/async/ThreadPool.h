#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <stop_token>
#include <thread>
#include <vector>

namespace pulselane {

/// Runs jobs in the background, on up to a thread per core. Jobs may block: while the queue stands still, the pool
/// adds workers, so that waiting jobs never starve the ones behind them.
class ThreadPool {
 public:
  /// The application's pool.
  static ThreadPool& Get();

  ThreadPool() = default;
  ~ThreadPool() { Shutdown(); }

  /// A job's failure is logged. After `Shutdown` the job runs at once, on the caller.
  void Run(std::function<void()> job);

  /// Raised when the pool shuts down. Whatever blocks a job must also wake on this.
  std::stop_token StopToken() const { return stop_.get_token(); }

  /// Whether no job is queued or running.
  bool IsIdle() const;

  /// Raises the stop token, lets the jobs that were queued run out, and joins the workers.
  void Shutdown();

 private:
  void AddWorker();
  void Work();
  void Supervise();

  std::stop_source stop_;
  mutable std::mutex mutex_;
  std::condition_variable jobQueued_;
  std::condition_variable backlogChanged_;
  std::deque<std::function<void()>> queue_;
  std::vector<std::thread> workers_;
  std::thread supervisor_;
  std::size_t running_ = 0;
  std::uint64_t jobsTaken_ = 0;
  bool closed_ = false;
};

}  // namespace pulselane
