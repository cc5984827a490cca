#pragma once

#include <atomic>
#include <cstdint>

#include "examples/LoggingExample.h"
#include "framework/execution/TimerExecutor.h"

namespace pulselane {

/// Ticks every 10 ms for five seconds on each timer executor: one ticks on the pool, the other on the main thread.
class ScheduleExecutorExample : public LoggingExample {
  static constexpr int64_t kDurationMilliseconds = 5000;

  void Start() override {
    const auto ticking = std::make_shared<std::atomic<int>>(2);
    Schedule(threadExecutor_, ticking);
    Schedule(coroutineExecutor_, ticking);
  }

  static void Schedule(ITimerExecutor& executor, const std::shared_ptr<std::atomic<int>>& ticking) {
    const auto task = std::make_shared<std::shared_ptr<IAsyncResult<>>>();
    const auto update = [task, ticking](int64_t time) {
      Print("time={0}  thread id ={1}", time, ThreadId());
      if (time < kDurationMilliseconds) return;
      (*task)->Cancel();  // A tick may cancel its own task. This one has just reached its end, so nothing changes.
      if (--*ticking == 0) Finish();
    };
    const auto end = [] { Print("结束"); };

    executor.Start();
    *task = executor.FixedRateAtDuration(update, end, /*initialDelay=*/{}, /*period=*/{}, kDurationMilliseconds);
  }

  // Nobody has to stop an executor: it ends with the application.
  ThreadTimerExecutor threadExecutor_;
  CoroutineTimerExecutor coroutineExecutor_;
};

}  // namespace pulselane
