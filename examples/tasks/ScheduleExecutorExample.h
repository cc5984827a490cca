#pragma once

#include <cstdint>

#include "examples/LoggingExample.h"
#include "framework/execution/TimerExecutor.h"

namespace pulselane {

/// Ticks every 10 ms for five seconds on each timer executor: one ticks on the pool, the other on the main thread.
class ScheduleExecutorExample : public LoggingExample {
  using TaskCell = std::shared_ptr<std::shared_ptr<IAsyncResult<>>>;
  static constexpr int64_t kDurationMilliseconds = 5000;

  // Kept on purpose: neither executor is stopped, but each ends by itself once its task is through, as an executor that
  // nothing holds does, rather than idling until the application ends.
  void Start() override {
    ThreadTimerExecutor threadExecutor;
    threadExecutor.Start();
    const auto asyncResult1 = std::make_shared<std::shared_ptr<IAsyncResult<>>>();
    *asyncResult1 = threadExecutor.FixedRateAtDuration(LogTime(asyncResult1), LogEnd, /*initialDelay=*/{},
                                                       /*period=*/{}, kDurationMilliseconds);

    CoroutineTimerExecutor coroutineExecutor;
    coroutineExecutor.Start();
    const auto asyncResult2 = std::make_shared<std::shared_ptr<IAsyncResult<>>>();
    *asyncResult2 = coroutineExecutor.FixedRateAtDuration(LogTime(asyncResult2), LogEnd, /*initialDelay=*/{},
                                                          /*period=*/{}, kDurationMilliseconds);
  }

  /// A tick may cancel its own task. At its last tick the task has just reached its end, so nothing changes.
  static std::function<void(int64_t)> LogTime(TaskCell task) {
    return [task](int64_t time) {
      Print("time={0}  thread id ={1}", time, ThreadId());
      if (time > kDurationMilliseconds - 1) (*task)->Cancel();
    };
  }

  static void LogEnd() { Print("结束"); }
};

}  // namespace pulselane
