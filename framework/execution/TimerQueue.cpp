/*
 * Keeps timed jobs sorted by due time in one multimap behind one mutex. A job enters through
 * `Add`, for its first run and for each repeat; the serving loop takes it out with `TakeDue` and
 * hands it to `Run`, which lowers the count that `TakeDue` raised. Cancelling a task goes the
 * other way, through its job to `Remove`. Code that cancels a task must not hold the mutex,
 * because `Remove` takes it.
 */
#include "framework/execution/TimerQueue.h"

#include <algorithm>
#include <vector>

#include "base/Error.h"

namespace pulselane {
namespace {

/// A step of zero or less is due at once. A sum beyond the clock's range is never reached.
std::chrono::nanoseconds SaturatedSum(std::chrono::nanoseconds due, std::chrono::nanoseconds step) {
  using std::chrono::nanoseconds;
  if (step <= nanoseconds::zero()) return due;
  // Comparing with the room left avoids overflowing the sum: were the maximum 100, a due time of
  // 90 and a step of 20 would give 100, as 20 exceeds the 10 left.
  return step > nanoseconds::max() - due ? nanoseconds::max() : due + step;
}

}  // namespace

bool detail::TimerTask::Cancel() {
  if (IsDone()) return false;
  const auto job = job_.lock();
  if (job && !job->Withdraw()) return false;
  return AsyncResult<>::Cancel();
}

TimerJob::TimerJob(std::shared_ptr<detail::TimerTask> task, const std::shared_ptr<TimerQueue>& queue)
    : task_(std::move(task)), queue_(queue), due_(queue->Now()) {}

void TimerJob::Schedule(std::chrono::nanoseconds delay) {
  const auto queue = queue_.lock();
  // Linked before `Add`, which cancels the task at once on a stopped queue: `Cancel` finds the job
  // through this pointer and takes it off again.
  task_->job_ = weak_from_this();
  queue->Add(shared_from_this(), delay);
}

void TimerJob::ScheduleNext(TimerQueue& queue, std::chrono::nanoseconds period) {
  queue.Add(shared_from_this(), period);
}

bool TimerJob::Withdraw() {
  LeaveQueue();
  return true;
}

bool TimerJob::LeaveQueue() {
  const auto queue = queue_.lock();
  return queue && queue->Remove(*this);
}

void TimerQueue::Start() {
  std::unique_lock lock(mutex_);
  if (std::exchange(running_, true)) return;
  const int shift = ++shift_;
  lock.unlock();
  BeginServing(shift);
}

void TimerQueue::Stop() {
  std::unique_lock lock(mutex_);
  running_ = false;
  NoteChange();
  // Each cancellation erases its job from `jobs_` through `Remove`, so the loop walks a copy, with
  // the mutex released.
  const auto waiting = jobs_;
  lock.unlock();
  for (const auto& [due, job] : waiting) job->Promise().Cancel();
}

void TimerQueue::CheckStarted() {
  const std::lock_guard lock(mutex_);
  if (!running_) throw Error("The ScheduledExecutor isn't started.");
}

void TimerQueue::Close() {
  const std::lock_guard lock(mutex_);
  closed_ = true;
  NoteChange();
}

void TimerQueue::Add(const std::shared_ptr<TimerJob>& job, std::chrono::nanoseconds step) {
  std::unique_lock lock(mutex_);
  if (job->Promise().IsDone()) return;
  // The new due time must be set before the insertion and stay unchanged while queued, since
  // `Remove` searches by it. With a period of 3, a job due at 10 that runs at 14 is next due at
  // 13, so at once, then at 16.
  job->due_ = SaturatedSum(job->due_, step);
  jobs_.emplace(job->due_, job);
  NoteChange();
  if (running_) return;
  lock.unlock();
  job->Promise().Cancel();
}

bool TimerQueue::Remove(const TimerJob& job) {
  const std::lock_guard lock(mutex_);
  const auto [first, last] = jobs_.equal_range(job.due_);
  const auto entry = std::find_if(first, last, [&](const auto& queued) { return queued.second.get() == &job; });
  if (entry == last) return false;
  jobs_.erase(entry);
  NoteChange();
  return true;
}

bool TimerQueue::IsServing(int shift) const {
  // A job that is being run still counts, because it may queue itself again; a closed queue is
  // spent only once that is settled.
  const bool isSpent = closed_ && jobs_.empty() && dispatched_ == 0;
  return running_ && shift == shift_ && !isSpent;
}

std::shared_ptr<TimerJob> TimerQueue::TakeDue() {
  if (jobs_.empty() || jobs_.begin()->first > Now()) return nullptr;
  ++dispatched_;
  return std::move(jobs_.extract(jobs_.begin()).mapped());
}

// Kept on purpose: a run that breaks outside its command's guard would leave its task waiting for good, so the task
// fails, and the error goes on to the loop.
void TimerQueue::Run(TimerJob& job) {
  const auto settle = [&] {
    const std::lock_guard lock(mutex_);
    --dispatched_;
    NoteChange();
  };
  try {
    if (!job.Promise().IsDone()) job.Run(*this);
  } catch (...) {
    job.Promise().SetException(std::current_exception());
    settle();
    throw;
  }
  settle();
}

void TimerQueue::Halt(int shift) {
  const std::lock_guard lock(mutex_);
  // A loop from start 1 that breaks off after start 2 must not stop the queue that start 2 serves.
  if (shift == shift_) running_ = false;
}

void TimerQueue::NoteChange() {
  ++revision_;
  changed_.notify_all();
}

}  // namespace pulselane
