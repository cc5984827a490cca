#pragma once

#include <string>

#include "examples/tasks/TaskExample.h"

namespace pulselane {

/// A task whose routine reports its progress, which the main thread is told once per frame.
class ProgressTaskExample : public TaskExample {
  void Start() override { StartRoutine(Run()); }

  Routine Run() {
    const auto task = std::make_shared<ProgressTask<float>>(DoTask, /*cancelable=*/true);
    LogStages(*task, [] { Print("The task has completed."); }).Start();

    co_yield task->WaitForDone();
    PrintState(*task);
  }

  // Kept on purpose: static, as the task calls it on its worker, which may be after the component has gone; it needs
  // nothing of the component.
  static Routine DoTask(std::shared_ptr<IProgressPromise<float>> promise) {
    constexpr int kSteps = 50;
    std::string text;
    for (int i = 0; i < kSteps; ++i) {
      if (promise->IsCancellationRequested()) co_return promise->SetCancelled();
      text += Format(" {0}", i);
      promise->UpdateProgress(static_cast<float>(i) / kSteps);
      co_yield WaitForSeconds(0.01f);
    }
    promise->UpdateProgress(1);
    promise->SetResult(text);
  }
};

}  // namespace pulselane
