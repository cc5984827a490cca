#include "framework/execution/TimerExecutor.h"

#include <fmt/format.h>

#include "base/Debug.h"
#include "base/Error.h"
#include "engine/host/Clock.h"
#include "framework/execution/Executors.h"
#include "framework/execution/Guard.h"
#include "framework/execution/InterceptableEnumerator.h"
#include "framework/execution/TimerQueue.h"
#include "framework/services/log/Log.h"

namespace pulselane {
namespace {

using std::chrono::nanoseconds;

constexpr int64_t kDefaultPeriodMilliseconds = 10;
constexpr std::chrono::hours kLongestWait(24);

nanoseconds CheckedPeriod(TimerSpan period) {
  if (period.Length <= nanoseconds::zero()) throw ArgumentOutOfRangeError("The period must be greater than zero.");
  return period.Length;
}

class OneTimeJob final : public TimerJob {
 public:
  OneTimeJob(std::shared_ptr<detail::TimerTask> task, const std::shared_ptr<TimerQueue>& queue,
             std::function<void()> command)
      : TimerJob(std::move(task), queue), command_(std::move(command)) {}

  void Run(TimerQueue& queue) override {
    try {
      command_();
    } catch (...) {
      Promise().SetException(std::current_exception());
      if (queue.IsFrameStepped()) WarnOfCurrentError();
    }
  }

  bool Withdraw() override { return LeaveQueue(); }

 private:
  std::function<void()> command_;
};

class FixedRateJob final : public TimerJob {
 public:
  FixedRateJob(std::shared_ptr<detail::TimerTask> task, const std::shared_ptr<TimerQueue>& queue,
               std::function<void()> command, nanoseconds period)
      : TimerJob(std::move(task), queue), command_(std::move(command)), period_(period) {}

  // The next run is queued first, so a slow command on the pool does not hold up the rate.
  void Run(TimerQueue& queue) override {
    if (queue.IsFrameStepped()) {
      Debug::Log(fmt::format("{}  {}", ++runs_, std::chrono::duration<double, std::milli>(period_).count()));
    }
    ScheduleNext(queue, period_);
    try {
      command_();
    } catch (...) {
      if (queue.IsFrameStepped()) WarnOfCurrentError();
    }
  }

 private:
  std::function<void()> command_;
  nanoseconds period_;
  int runs_ = 0;
};

class BoundedJob final : public TimerJob {
 public:
  BoundedJob(std::shared_ptr<detail::TimerTask> task, const std::shared_ptr<TimerQueue>& queue,
             std::function<void(int64_t)> update, std::function<void()> end, nanoseconds period, nanoseconds duration)
      : TimerJob(std::move(task), queue),
        update_(std::move(update)),
        end_(std::move(end)),
        period_(period),
        duration_(duration),
        endsOnCancel_(!queue->IsFrameStepped()) {}

  void Run(TimerQueue& queue) override {
    try {
      if (elapsed_ >= duration_) {
        End();
        Promise().Cancel();
      }
      update_(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed_).count());
      elapsed_ = elapsed_ > nanoseconds::max() - period_ ? nanoseconds::max() : elapsed_ + period_;
      ScheduleNext(queue, period_);
    } catch (...) {
      // Kept on purpose: the task is not queued again, and nothing else would ever complete it.
      WarnOfCurrentError();
      Promise().SetException(std::current_exception());
    }
  }

  // Kept on purpose: an end command that throws is logged and the task is cancelled all the same, so that the caller's
  // `Cancel` and the executor's `Stop` always end what they were asked to.
  bool Withdraw() override {
    if (endsOnCancel_) WarnOnError([this] { End(); });
    LeaveQueue();
    return true;
  }

 private:
  void End() {
    if (end_ && !ended_.exchange(true)) end_();
  }

  std::function<void(int64_t)> update_;
  std::function<void()> end_;
  nanoseconds period_;
  nanoseconds duration_;
  nanoseconds elapsed_{};
  bool endsOnCancel_;
  std::atomic<bool> ended_ = false;
};

/// One pool worker sleeps until the next job is due, and hands it to another.
class ThreadQueue final : public TimerQueue {
 public:
  // Kept on purpose: a steady clock rather than the wall clock, so that a change of the system's time neither holds
  // the tasks back nor runs them all at once.
  nanoseconds Now() const override { return std::chrono::steady_clock::now().time_since_epoch(); }
  bool IsFrameStepped() const override { return false; }

 private:
  std::shared_ptr<ThreadQueue> Self() { return {shared_from_this(), this}; }

  void BeginServing(int shift) override {
    Executors::RunAsync([self = Self(), shift] {
      while (auto job = self->WaitForDue(shift)) Executors::RunAsync([self, job] { self->Run(*job); });
    });
  }

  /// Null when the loop is to end.
  std::shared_ptr<TimerJob> WaitForDue(int shift) {
    const std::stop_token quitting = Executors::QuitToken();
    std::unique_lock lock(mutex_);
    while (IsServing(shift) && !quitting.stop_requested()) {
      if (auto job = TakeDue()) return job;
      const auto hasChanged = [this, seen = revision_] { return revision_ != seen; };
      if (jobs_.empty()) {
        changed_.wait(lock, quitting, hasChanged);
      } else {
        // A wait as long as the clock's range would overflow the deadline that it is turned into.
        changed_.wait_for(lock, quitting, std::min<nanoseconds>(jobs_.begin()->first - Now(), kLongestWait),
                          hasChanged);
      }
    }
    return nullptr;
  }
};

}  // namespace

/// A routine runs, once per frame, every job that is due. An error that escapes it stops the executor.
class FrameQueue final : public TimerQueue {
 public:
  explicit FrameQueue(std::function<Routine()> doStart) : doStart_(std::move(doStart)) {}

  // Kept on purpose: the engine keeps its fixed time in double precision, which is rounded to whole microseconds
  // here rather than cut to a single-precision count of ticks, so that a due time meets the fixed step it names.
  nanoseconds Now() const override {
    return std::chrono::round<std::chrono::microseconds>(std::chrono::duration<double>(Clock::FixedTime()));
  }
  bool IsFrameStepped() const override { return true; }

  /// The polling routine of the start that is being made.
  Routine PollingOfThisStart() { return Poll({shared_from_this(), this}, startingShift_); }

 private:
  static Routine Poll(std::shared_ptr<FrameQueue> queue, int shift) {
    while (queue->RunDue(shift)) co_yield NextFrame;
  }

  // Only the executor starts its queue, so `doStart_` is asked while the executor lives.
  void BeginServing(int shift) override {
    const std::shared_ptr<FrameQueue> self(shared_from_this(), this);
    startingShift_ = shift;
    const auto polling = InterceptableEnumerator::Around(doStart_());
    // Kept on purpose: the error that stops the executor is logged, or nothing would tell why its tasks stand still.
    polling->RegisterCatchBlock([self, shift](const std::exception_ptr& error) {
      Log::Error(ErrorText(error));
      self->Halt(shift);
    });
    Executors::RunOnCoroutineNoReturn(polling);
  }

  /// False when the loop is to end.
  bool RunDue(int shift) {
    while (true) {
      std::unique_lock lock(mutex_);
      if (!IsServing(shift)) return false;
      const auto job = TakeDue();
      lock.unlock();
      if (!job) return true;
      Run(*job);
    }
  }

  std::function<Routine()> doStart_;
  int startingShift_ = 0;
};

AbstractExecutor::AbstractExecutor() { Executors::Create(); }

ITimerExecutor::ITimerExecutor(std::shared_ptr<TimerQueue> queue) : queue_(std::move(queue)) {}

ITimerExecutor::~ITimerExecutor() { queue_->Close(); }

void ITimerExecutor::Start() { queue_->Start(); }

void ITimerExecutor::Stop() { queue_->Stop(); }

void ITimerExecutor::Check() { queue_->CheckStarted(); }

std::shared_ptr<IAsyncResult<>> ITimerExecutor::Delay(std::function<void()> command, TimerSpan delay) {
  Check();
  const auto task = std::make_shared<detail::TimerTask>();
  ScheduleOnce(
      task, [task, command] { detail::Fulfil<IPromise<>>(*task, command); }, delay);
  return task;
}

void ITimerExecutor::ScheduleOnce(std::shared_ptr<detail::TimerTask> task, std::function<void()> command,
                                  TimerSpan delay) {
  std::make_shared<OneTimeJob>(std::move(task), queue_, std::move(command))->Schedule(delay.Length);
}

std::shared_ptr<IAsyncResult<>> ITimerExecutor::FixedRate(std::function<void()> command, TimerSpan initialDelay,
                                                          TimerSpan period) {
  Check();
  const auto task = std::make_shared<detail::TimerTask>();
  std::make_shared<FixedRateJob>(task, queue_, std::move(command), CheckedPeriod(period))
      ->Schedule(initialDelay.Length);
  return task;
}

std::shared_ptr<IAsyncResult<>> ITimerExecutor::FixedRateAtDuration(std::function<void(int64_t)> fixedUpdateCommand,
                                                                    std::function<void()> endCommand,
                                                                    std::optional<TimerSpan> initialDelay,
                                                                    std::optional<TimerSpan> period,
                                                                    std::optional<TimerSpan> duration) {
  Check();
  const auto task = std::make_shared<detail::TimerTask>();
  const auto job = std::make_shared<BoundedJob>(task, queue_, std::move(fixedUpdateCommand), std::move(endCommand),
                                                CheckedPeriod(period.value_or(kDefaultPeriodMilliseconds)),
                                                duration.value_or(nanoseconds::max()).Length);
  job->Schedule(initialDelay.value_or(0).Length);
  return task;
}

ThreadTimerExecutor::ThreadTimerExecutor() : ITimerExecutor(std::make_shared<ThreadQueue>()) {}

CoroutineTimerExecutor::CoroutineTimerExecutor()
    : ITimerExecutor(std::make_shared<FrameQueue>([this] { return DoStart(); })) {}

Routine CoroutineTimerExecutor::DoStart() { return static_cast<FrameQueue&>(Queue()).PollingOfThisStart(); }

std::shared_ptr<IAsyncResult<>> CoroutineTimerExecutor::Once(int64_t millisecond, std::function<void()> action) {
  CoroutineTimerExecutor executor;
  executor.Start();
  return executor.Delay(std::move(action), millisecond);
}

}  // namespace pulselane
