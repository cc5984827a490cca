#pragma once

#include <string>

#include "examples/tasks/TaskExample.h"

namespace pulselane {

/// A task whose routine reports its progress, which the main thread is told once per frame.
class ProgressTaskExample : public TaskExample {
  void Start() override { StartRoutine(Run()); }

  Routine Run() {
    const auto task = std::make_shared<ProgressTask<float>>(DoTask, /*cancelable=*/true);
    PrintStages(*task);
    task->OnPostExecute([] { Print("The task has completed."); }).OnProgressUpdate(PrintProgress).Start();

    co_yield task->WaitForDone();
    PrintState(*task);
  }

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
