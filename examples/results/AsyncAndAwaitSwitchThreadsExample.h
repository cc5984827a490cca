#pragma once

#include <chrono>

#include "examples/LoggingExample.h"
#include "framework/asynchronous/Await.h"
#include "framework/execution/Executors.h"

namespace pulselane {

/// Moves one method back and forth between the main thread and the pool.
class AsyncAndAwaitSwitchThreadsExample : public LoggingExample {
  void Start() override { Run(); }

  Task<> Run() {
    Print("1. ThreadID:{0}", ThreadId());

    co_await WaitForBackgroundThread();
    Print("2.After the WaitForBackgroundThread.ThreadID:{0}", ThreadId());

    co_await WaitForMainThread();
    Print("3.After the WaitForMainThread.ThreadID:{0}", ThreadId());

    // Kept on purpose: a pool thread sleeps through the delay, as the framework has no delay that goes on on the pool.
    const auto delayOnThePool = Executors::RunAsync([] { Executors::Sleep(std::chrono::seconds(3)); });
    co_await delayOnThePool;
    Print("4.After the Task.Delay.ThreadID:{0}", ThreadId());

    // The engine's waits always resume on the main thread.
    co_await WaitForSeconds(1);
    Print("5.After the WaitForSeconds.ThreadID:{0}", ThreadId());
  }
};

}  // namespace pulselane
