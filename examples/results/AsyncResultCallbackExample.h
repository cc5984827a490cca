#pragma once

#include "examples/LoggingExample.h"

namespace pulselane {

/// Completes a result from a routine, and hears of it through a callback.
class AsyncResultCallbackExample : public LoggingExample {
  void Start() override {
    const auto result = std::make_shared<AsyncResult<>>();
    result->Callbackable().OnCallback([](const IAsyncResult<>& done) { PrintOutcome(done); });
    StartRoutine(DoTask(result));
  }

  Routine DoTask(std::shared_ptr<IPromise<>> promise) {
    co_yield WaitForSeconds(0.5f);
    promise->SetResult();
  }
};

}  // namespace pulselane
