#pragma once

#include <cstdint>

#include "examples/LoggingExample.h"
#include "framework/execution/TimerExecutor.h"

namespace pulselane {

/// Ticks every 10 ms for five seconds on each timer executor: one ticks on the pool, the other on the main thread.
class ScheduleExecutorExample : public LoggingExample {
  static constexpr int64_t kDurationMilliseconds = 5000;

  void Start() override {
    Schedule(threadExecutor_);
    Schedule(coroutineExecutor_);
  }

  static void Schedule(ITimerExecutor& executor) {
    const auto task = std::make_shared<std::shared_ptr<IAsyncResult<>>>();
    const auto update = [task](int64_t time) {
      Print("time={0}  thread id ={1}", time, ThreadId());
      // A tick may cancel its own task. This one has just reached its end, so nothing changes.
      if (time >= kDurationMilliseconds) (*task)->Cancel();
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
