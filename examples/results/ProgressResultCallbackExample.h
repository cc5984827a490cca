#pragma once

#include "examples/LoggingExample.h"
#include "framework/asynchronous/ProgressResult.h"

namespace pulselane {

/// Follows the progress of a result through a callback.
class ProgressResultCallbackExample : public LoggingExample {
  void Start() override {
    const auto result = std::make_shared<ProgressResult<float, bool>>();
    result->Callbackable().OnProgressCallback([](float progress) { Print("Progress:{0}%", progress * 100); });
    result->Callbackable().OnCallback([](const IProgressResult<float, bool>& done) { PrintOutcome(done); });
    StartRoutine(DoTask(result));
  }

  Routine DoTask(std::shared_ptr<IProgressPromise<float, bool>> promise) {
    constexpr int kSteps = 50;
    for (int i = 0; i < kSteps; ++i) {
      promise->UpdateProgress(static_cast<float>(i) / kSteps);
      co_yield WaitForSeconds(0.1f);
    }
    promise->SetResult(true);
  }
};

}  // namespace pulselane
