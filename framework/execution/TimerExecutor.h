#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "base/async/Routine.h"
#include "framework/asynchronous/AsyncResult.h"

namespace pulselane {

class TimerJob;
class TimerQueue;

/// A length of time for the timer executors: a count of milliseconds, or any duration.
///
/// Kept on purpose: it takes both, so each scheduling operation has one form where a form in milliseconds and one for a
/// span would take the same arguments. A span too long for the clock is held as the longest one, which is never
/// reached: what it delays never falls due, and what it bounds never ends.
struct TimerSpan {
  TimerSpan(int64_t milliseconds) : TimerSpan(std::chrono::milliseconds(milliseconds)) {}
  template <class Rep, class Period>
  TimerSpan(std::chrono::duration<Rep, Period> length) : Length(Saturated(length)) {}

  std::chrono::nanoseconds Length;

 private:
  // Compared in a floating type wide enough for the bounds of both, where the conversion itself cannot overflow.
  template <class Rep, class Period>
  static std::chrono::nanoseconds Saturated(std::chrono::duration<Rep, Period> length) {
    using std::chrono::nanoseconds;
    const long double wide = std::chrono::duration<long double, std::nano>(length).count();
    if (wide >= static_cast<long double>(nanoseconds::max().count())) return nanoseconds::max();
    if (wide <= static_cast<long double>(nanoseconds::min().count())) return nanoseconds::min();
    return std::chrono::duration_cast<nanoseconds>(length);
  }
};

namespace detail {

/// The result of a scheduled command. Cancelling it takes the command off its executor.
class TimerTask : public virtual AsyncResult<> {
 public:
  TimerTask() { SetCancelable(true); }
  bool Cancel() override;

 private:
  friend class pulselane::TimerJob;

  std::weak_ptr<TimerJob> job_;
};

template <class T>
class TypedTimerTask : public AsyncResult<T>, public TimerTask {};

}  // namespace detail

/// Base of whatever hands work to `Executors`: making one sees to it that the main-thread executor exists.
/// Kept on purpose: each executor that is made asks for it, not only the first, so that the executor is there in each
/// application that a process runs; `Executors::Create` makes it only when it is missing.
class AbstractExecutor {
 protected:
  AbstractExecutor();
  ~AbstractExecutor() = default;
};

/// Runs commands after a delay or at a fixed rate. Scheduling on an executor that is not started is an error.
///
/// Kept on purpose: the two executors differ only in their clock and in where they run, so this is the base that they
/// share, with one task result (`detail::TimerTask`) and one queue (`TimerQueue`) ordered by due time. Both offer the
/// defaults of `FixedRateAtDuration`. Destroying an executor does not stop it, as C++ has no collector to leave it to:
/// it sees its tasks through and then ends by itself.
class ITimerExecutor : public AbstractExecutor {
 public:
  ITimerExecutor(const ITimerExecutor&) = delete;
  ITimerExecutor& operator=(const ITimerExecutor&) = delete;
  virtual ~ITimerExecutor();

  virtual void Start();
  /// Cancels the tasks that are waiting. The executor may be started again.
  virtual void Stop();
  virtual void Dispose() { Stop(); }

  /// Throws "The ScheduledExecutor isn't started." unless the executor runs. Every scheduling operation asks it first.
  virtual void Check();

  /// The result ends with what `command` returns or throws. It can be cancelled until the command is dispatched.
  /// Kept on purpose: not virtual, as no member template can be; the form for an action is.
  template <std::invocable F, class T = std::invoke_result_t<F>>
  requires(!std::is_void_v<T>) std::shared_ptr<IAsyncResult<T>> Delay(F command, TimerSpan delay) {
    Check();
    const auto task = std::make_shared<detail::TypedTimerTask<T>>();
    ScheduleOnce(
        task, [task, command]() mutable { detail::Fulfil<IPromise<T>>(*task, command); }, delay);
    return task;
  }
  virtual std::shared_ptr<IAsyncResult<>> Delay(std::function<void()> command, TimerSpan delay);

  /// Runs until it is cancelled, also after `command` has thrown. Runs that fall behind are made up for.
  virtual std::shared_ptr<IAsyncResult<>> FixedRate(std::function<void()> command, TimerSpan initialDelay,
                                                    TimerSpan period);

  /// Calls `fixedUpdateCommand` with 0, then with each multiple of the period (10 ms if absent), in milliseconds. The
  /// run that reaches `duration` first calls `endCommand` and cancels the task, and then makes its update.
  virtual std::shared_ptr<IAsyncResult<>> FixedRateAtDuration(std::function<void(int64_t)> fixedUpdateCommand,
                                                              std::function<void()> endCommand = nullptr,
                                                              std::optional<TimerSpan> initialDelay = {},
                                                              std::optional<TimerSpan> period = {},
                                                              std::optional<TimerSpan> duration = {});

 protected:
  explicit ITimerExecutor(std::shared_ptr<TimerQueue> queue);

  TimerQueue& Queue() const { return *queue_; }

 private:
  void ScheduleOnce(std::shared_ptr<detail::TimerTask> task, std::function<void()> command, TimerSpan delay);

  std::shared_ptr<TimerQueue> queue_;
};

/// Keeps real time and runs its commands on the thread pool. Any thread may use it. Cancelling a task of
/// `FixedRateAtDuration` runs its end command.
class ThreadTimerExecutor : public ITimerExecutor {
 public:
  ThreadTimerExecutor();
};

/// Keeps fixed-step game time and runs its commands on the main thread, in the frame in which they fall due.
class CoroutineTimerExecutor : public ITimerExecutor {
 public:
  CoroutineTimerExecutor();

  /// Runs `action` after a delay, on an executor of its own.
  static std::shared_ptr<IAsyncResult<>> Once(int64_t millisecond, std::function<void()> action);

 protected:
  /// The routine that runs, once per frame, what is due, until the executor stops. Asked at each `Start`; it must not
  /// refer to the executor, which may go while its tasks are seen through.
  virtual Routine DoStart();
};

}  // namespace pulselane
