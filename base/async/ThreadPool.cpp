#include "base/async/ThreadPool.h"

#include <algorithm>
#include <chrono>

#include "base/Debug.h"
#include "base/Global.h"

namespace pulselane {
namespace {

/// How long the queue may stand still before the workers count as blocked.
constexpr std::chrono::milliseconds kStall{10};

std::size_t CoreCount() {
  static const std::size_t count = std::max(2u, std::thread::hardware_concurrency());
  return count;
}

}  // namespace

ThreadPool& ThreadPool::Get() { return Global<ThreadPool>::Get(); }

void ThreadPool::Run(std::function<void()> job) {
  std::unique_lock lock(mutex_);
  if (closed_) {
    lock.unlock();
    Debug::Guard(job);
    return;
  }
  queue_.push_back(std::move(job));
  jobQueued_.notify_one();
  if (running_ + queue_.size() <= workers_.size()) return;

  if (workers_.size() < CoreCount()) {
    AddWorker();
  } else if (supervisor_.joinable()) {
    backlogChanged_.notify_all();
  } else {
    supervisor_ = std::thread(&ThreadPool::Supervise, this);
  }
}

bool ThreadPool::IsIdle() const {
  const std::scoped_lock lock(mutex_);
  return running_ == 0 && queue_.empty();
}

void ThreadPool::Shutdown() {
  stop_.request_stop();
  {
    std::unique_lock lock(mutex_);
    backlogChanged_.wait(lock, [&] { return running_ == 0 && queue_.empty(); });
    closed_ = true;
  }
  jobQueued_.notify_all();
  backlogChanged_.notify_all();
  if (supervisor_.joinable()) supervisor_.join();
  for (std::thread& worker : workers_) worker.join();
  workers_.clear();
}

void ThreadPool::AddWorker() { workers_.emplace_back(&ThreadPool::Work, this); }

void ThreadPool::Work() {
  std::unique_lock lock(mutex_);
  while (true) {
    jobQueued_.wait(lock, [&] { return closed_ || !queue_.empty(); });
    if (closed_) return;
    auto job = std::move(queue_.front());
    queue_.pop_front();
    ++jobsTaken_;
    ++running_;

    lock.unlock();
    Debug::Guard(job);
    job = nullptr;  // its captures may queue further jobs as they go
    lock.lock();

    if (--running_ == 0) backlogChanged_.notify_all();
  }
}

void ThreadPool::Supervise() {
  const auto backlog = [&] { return running_ + queue_.size() > workers_.size(); };
  std::unique_lock lock(mutex_);
  while (true) {
    backlogChanged_.wait(lock, [&] { return closed_ || backlog(); });
    const std::uint64_t takenBefore = jobsTaken_;
    if (backlogChanged_.wait_for(lock, kStall, [&] { return closed_; })) return;
    if (jobsTaken_ != takenBefore) continue;
    // Growing by a quarter clears a long line of blocked jobs in a few rounds.
    for (std::size_t room = workers_.size() / 4 + 1; room > 0 && backlog(); --room) AddWorker();
  }
}

}  // namespace pulselane
