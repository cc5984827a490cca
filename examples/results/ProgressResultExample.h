#pragma once

#include <cstdint>
#include <string>

#include "examples/LoggingExample.h"
#include "framework/asynchronous/ProgressResult.h"

namespace pulselane {

// The record has a namespace of its own, as the framework's `Progress` template takes the name beside it.
namespace examples {

/// How much of a transfer is done.
struct Progress {
  int bytes = 0;
  int TotalBytes = 0;

  /// Truncated, and 0 without a total. Kept on purpose: the product is taken in 64 bits, as in 32 it would wrap for
  /// transfers of more than 21 MB and show a negative share.
  int Percentage() const { return TotalBytes == 0 ? 0 : static_cast<int>(int64_t{bytes} * 100 / TotalBytes); }
};

}  // namespace examples

/// Polls the progress of a result once per frame. Any copyable type can be the progress.
class ProgressResultExample : public LoggingExample {
  using Progress = examples::Progress;

  void Start() override { StartRoutine(Run()); }

  Routine Run() {
    const auto result = std::make_shared<ProgressResult<Progress, std::string>>(/*cancelable=*/true);
    StartRoutine(DoTask(result));

    while (!result->IsDone()) {
      Print("Percentage: {0}% ", result->Progress().Percentage());
      co_yield NextFrame;
    }
    Print("IsDone:{0} Result:{1}", result->IsDone(), result->Result());
  }

  Routine DoTask(std::shared_ptr<IProgressPromise<Progress, std::string>> promise) {
    Progress progress{.TotalBytes = 50};
    std::string text;
    for (int i = 0; i < progress.TotalBytes; ++i) {
      if (promise->IsCancellationRequested()) co_return promise->SetCancelled();
      ++progress.bytes;
      text += Format(" {0}", i);
      promise->UpdateProgress(progress);
      co_yield WaitForSeconds(0.01f);
    }
    promise->SetResult(text);
  }
};

}  // namespace pulselane
