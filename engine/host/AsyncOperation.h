#pragma once

#include <atomic>

#include "base/Event.h"
#include "base/async/Routine.h"

namespace pulselane {

/// Engine work that finishes in a later frame: a load or a request. It belongs to the main thread, and background
/// work reaches it through `Application::Post`, though any thread may ask whether it is done. A routine yields it to
/// wait for it.
class AsyncOperation : public YieldInstruction {
 public:
  ~AsyncOperation() override;

  bool IsDone() const { return done_; }
  /// From 0 to 1.
  virtual float Progress() const { return done_ ? 1.f : 0.f; }
  bool KeepWaiting() override { return !done_; }

  /// Raised once, and emptied afterwards.
  Event<> Completed;

  /// Whether any operation is under way.
  static bool AnyPending() { return pending_ > 0; }

 protected:
  AsyncOperation() { ++pending_; }

  /// Only the first call counts. A listener's failure is logged.
  void Complete();

 private:
  static inline std::atomic<int> pending_ = 0;

  std::atomic<bool> done_ = false;
};

}  // namespace pulselane
