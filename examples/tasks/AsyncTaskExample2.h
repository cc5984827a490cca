#pragma once

#include "examples/tasks/TaskExample.h"

namespace pulselane {

/// A task with a value, whose routine is handed the promise and watches it for a cancellation.
class AsyncTaskExample2 : public TaskExample {
  void Start() override { StartRoutine(Run()); }

  Routine Run() {
    const auto task = std::make_shared<AsyncTask<int>>(DoTask, /*cancelable=*/true);
    LogStages(*task, [](int result) { Print("The task has completed.result={0}", result); }).Start();
    StartRoutine(DoCancel(task));

    co_yield task->WaitForDone();
    Print("IsDone:{0} IsCanceled:{1} Exception:{2} Result:{3}", task->IsDone(), task->IsCancelled(),
          ErrorText(task->Exception()), task->Result());
  }

  // Kept on purpose: static, as the task calls it on its worker, which may be after the component has gone; it needs
  // nothing of the component.
  static Routine DoTask(std::shared_ptr<IPromise<int>> promise) {
    constexpr int kSteps = 10;
    for (int i = 0; i < kSteps; ++i) {
      if (promise->IsCancellationRequested()) co_return promise->SetCancelled();
      Print("i = {0}", i);
      co_yield WaitForSeconds(0.5f);
    }
    promise->SetResult(kSteps);
  }

  Routine DoCancel(std::shared_ptr<IAsyncResult<>> result) {
    co_yield WaitForSeconds(3);
    result->Cancel();
  }
};

}  // namespace pulselane
