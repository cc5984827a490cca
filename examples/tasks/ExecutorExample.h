#pragma once

#include "engine/host/Clock.h"
#include "examples/LoggingExample.h"
#include "framework/execution/Executors.h"

namespace pulselane {

/// Sends work to the pool, from there back to the main thread, and into a routine.
class ExecutorExample : public LoggingExample {
  void Start() override { StartRoutine(Run()); }

  Routine Run() {
    Executors::RunAsync([] { Print("RunAsync "); });
    Executors::RunAsync([] {
      Executors::RunOnMainThread([] { PrintTime("RunOnMainThread Time:{0} frame:{1}"); }, /*waitForExecution=*/true);
    });
    // This is the main thread already, so the action runs at once.
    Executors::RunOnMainThread([] { PrintTime("RunOnMainThread 2 Time:{0} frame:{1}"); });

    co_yield Executors::RunOnCoroutine(DoRun())->WaitForDone();
    Print("============finished=============");
  }

  static void PrintTime(std::string_view format) {
    Print(format, static_cast<float>(Clock::GameTime()), Clock::FrameCount());
  }

  Routine DoRun() {
    for (int i = 0; i < 10; ++i) {
      Print("i = {0}", i);
      co_yield NextFrame;
    }
  }
};

}  // namespace pulselane
