#pragma once

#include <chrono>
#include <string>

#include "examples/tasks/TaskExample.h"

namespace pulselane {

/// A task whose body blocks a worker. Nothing interrupts such a body: it has to look out for a cancellation.
class ProgressTaskExample2 : public TaskExample {
  void Start() override { StartRoutine(Run()); }

  Routine Run() {
    const auto task =
        std::make_shared<ProgressTask<float, std::string>>(DoTask, /*runOnMainThread=*/false, /*cancelable=*/true);
    PrintStages(*task);
    task->OnPostExecute([](const std::string& result) { Print("The task has completed. result:{0}", result); })
        .OnProgressUpdate(PrintProgress)
        .Start();
    StartRoutine(DoCancel(task));

    co_yield task->WaitForDone();
    PrintState(*task);
  }

  // What the body throws fails the task, and reaches the error callback.
  static void DoTask(const std::shared_ptr<IProgressPromise<float, std::string>>& promise) {
    constexpr int kSteps = 50;
    std::string text;
    for (int i = 0; i < kSteps; ++i) {
      if (promise->IsCancellationRequested()) {
        promise->SetCancelled();
        break;
      }
      text += Format(" {0}", i);
      promise->UpdateProgress(static_cast<float>(i) / kSteps);
      Executors::Sleep(std::chrono::milliseconds(200));
    }
    promise->UpdateProgress(1);
    promise->SetResult(text);  // A cancelled promise ignores this.
  }
};

}  // namespace pulselane
