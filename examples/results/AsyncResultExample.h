#pragma once

#include "examples/LoggingExample.h"

namespace pulselane {

/// Waits for a result in a routine, and cancels it while its work is still going on.
class AsyncResultExample : public LoggingExample {
  void Start() override { StartRoutine(Run()); }

  Routine Run() {
    const auto result = std::make_shared<AsyncResult<>>(/*cancelable=*/true);
    StartRoutine(DoTask(result));
    StartRoutine(DoCancel(result));

    co_yield result->WaitForDone();
    PrintState(*result);
  }

  Routine DoTask(std::shared_ptr<IPromise<>> promise) {
    for (int i = 0; i < 20; ++i) {
      if (promise->IsCancellationRequested()) co_return promise->SetCancelled();
      Print("i = {0}", i);
      co_yield WaitForSeconds(0.5f);
    }
    promise->SetResult();
  }

  Routine DoCancel(std::shared_ptr<IAsyncResult<>> result) {
    co_yield WaitForSeconds(3);
    result->Cancel();
  }
};

}  // namespace pulselane
