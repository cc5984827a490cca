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
    LogStages(*task, [](const std::string& result) { Print("The task has completed. result:{0}", result); }).Start();
    StartRoutine(DoCancel(task));

    co_yield task->WaitForDone();
    PrintState(*task);
  }

  // Kept on purpose: static, as it runs on a worker, which may outlive the component; it needs nothing of it.
  static void DoTask(const std::shared_ptr<IProgressPromise<float, std::string>>& promise) {
    try {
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
    } catch (...) {
      promise->SetException(std::current_exception());
    }
  }

  Routine DoCancel(std::shared_ptr<IAsyncResult<>> result) {
    co_yield WaitForSeconds(3);
    result->Cancel();
  }
};

}  // namespace pulselane
