#pragma once

#include "examples/LoggingExample.h"
#include "framework/asynchronous/CoroutineTask.h"

namespace pulselane {

/// Chains a routine and then an action behind a routine.
class CoroutineTaskExample : public LoggingExample {
  void Start() override { StartRoutine(Run()); }

  Routine Run() {
    using enum CoroutineTaskContinuationOptions;
    const auto task =
        CoroutineTask<>(DoTask()).ContinueWith(DoContinueTask(), OnCompleted | OnFaulted).ContinueWith([] {
          Print("The task is completed");
        });

    co_yield task.WaitForDone();
    Print("IsDone:{0} IsCompleted:{1} IsFaulted:{2} IsCancelled:{3}", task.IsDone(), task.IsCompleted(),
          task.IsFaulted(), task.IsCancelled());
  }

  Routine DoTask() { return CountToTen("Task:i = {0}"); }
  Routine DoContinueTask() { return CountToTen("ContinueTask:i = {0}"); }

  static Routine CountToTen(const char* format) {
    for (int i = 0; i < 10; ++i) {
      Print(format, i);
      co_yield WaitForSeconds(0.5f);
    }
  }
};

}  // namespace pulselane
