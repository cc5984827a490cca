#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <vector>

#include "base/async/Routine.h"

namespace pulselane {

/// Steps a routine and those nested in it, and tells how it ends. Main thread only.
class InterceptableEnumerator : public IEnumerator {
 public:
  explicit InterceptableEnumerator(Routine routine);

  /// The routine itself if it is already wrapped, with the blocks that it has; otherwise a new wrapper.
  static std::shared_ptr<InterceptableEnumerator> Around(Routine routine);

  bool MoveNext() override;
  /// Kept on purpose: always the next frame, and no `_current` is kept. The wrapper asks the waits of its routines
  /// itself, so that their failures are caught too; were it to hand them on, the runner would ask them as well, outside
  /// the guard. So the condition is asked every frame, during a wait too.
  const Yielded& Current() const override { return kNextFrame; }

  /// The routine ends at the first step before which `hasNext` is false. Replaces the earlier condition.
  virtual void RegisterConditionBlock(std::function<bool()> hasNext);
  /// Gets what the routine throws, at any depth or from a wait. The routine ends there.
  virtual void RegisterCatchBlock(std::function<void(std::exception_ptr)> onException);
  /// Runs at the routine's end, after the catch blocks; not when the routine is stopped from outside.
  virtual void RegisterFinallyBlock(std::function<void()> onFinally);

 private:
  static inline const Yielded kNextFrame = NextFrame;

  bool Step();

  std::vector<Routine> stack_;
  std::shared_ptr<YieldInstruction> wait_;
  std::function<bool()> hasNext_;
  std::vector<std::function<void(std::exception_ptr)>> onException_;
  std::vector<std::function<void()>> onFinally_;
};

}  // namespace pulselane
