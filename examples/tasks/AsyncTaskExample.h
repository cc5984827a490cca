#pragma once

#include "examples/tasks/TaskExample.h"

namespace pulselane {

/// A task over a routine that knows nothing of it. Cancelling the task stops the routine all the same.
class AsyncTaskExample : public TaskExample {
  void Start() override { StartRoutine(Run()); }

  Routine Run() {
    const auto task = std::make_shared<AsyncTask<>>(DoTask(), /*cancelable=*/true);
    LogStages(*task, [] { Print("The task has completed."); }).Start();
    StartRoutine(DoCancel(task));

    co_yield task->WaitForDone();
    PrintState(*task);
  }

  Routine DoTask() {
    for (int i = 0; i < 10; ++i) {
      Print("i = {0}", i);
      co_yield WaitForSeconds(0.5f);
    }
  }

  Routine DoCancel(std::shared_ptr<IAsyncResult<>> result) {
    co_yield WaitForSeconds(3);
    result->Cancel();
  }
};

}  // namespace pulselane
