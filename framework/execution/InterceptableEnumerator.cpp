/*
 * Runs a routine as an explicit stack: the innermost nested routine is on top and is stepped until
 * it ends, then its parent resumes. MoveNext calls Step once, and when that returns false or
 * throws, it drops the stack and the wait and runs the registered blocks.
 */
#include "framework/execution/InterceptableEnumerator.h"

#include "base/Error.h"
#include "engine/host/RoutineRunner.h"
#include "framework/execution/Guard.h"
#include "framework/services/log/Log.h"

namespace pulselane {
namespace {

constexpr const char* kStartedRoutineWarning =
    "Failures of a routine that is already started cannot be caught. Yield the routine itself, not its handle.";

}  // namespace

InterceptableEnumerator::InterceptableEnumerator(Routine routine) : stack_{std::move(routine)} {}

std::shared_ptr<InterceptableEnumerator> InterceptableEnumerator::Around(Routine routine) {
  if (auto wrapped = std::dynamic_pointer_cast<InterceptableEnumerator>(routine.Enumerator())) return wrapped;
  return std::make_shared<InterceptableEnumerator>(std::move(routine));
}

bool InterceptableEnumerator::MoveNext() {
  std::exception_ptr error;
  try {
    if (Step()) return true;
  } catch (...) {
    error = std::current_exception();
  }

  stack_.clear();
  wait_ = nullptr;
  if (error) {
    // Each block is guarded by itself, so one that throws does not keep the others from running.
    for (const auto& block : onException_) WarnOnError([&] { block(error); });
  }
  for (const auto& block : onFinally_) WarnOnError(block);
  return false;
}

// Waits are asked here rather than by the runner, so that their failures are caught too.
bool InterceptableEnumerator::Step() {
  // One call can take several passes, and the condition is asked before each. If A yields B and B
  // yields a wait, the first pass makes the stack A, B and the second returns true holding the
  // wait; if B ends at once instead, A is stepped again in the same call.
  while (!stack_.empty() && (!hasNext_ || hasNext_())) {
    if (wait_ && wait_->KeepWaiting()) return true;
    wait_ = nullptr;

    const Routine top = stack_.back();
    if (!top) throw ArgumentNullError("routine");  // Kept on purpose: the error of the design's family that names it.
    if (!top.MoveNext()) {
      stack_.pop_back();
    } else if (top.Current().Nested) {
      stack_.push_back(top.Current().Nested);
    } else {
      // May be null, in which case the next call steps the routine straight away.
      wait_ = top.Current().Wait;
      if (dynamic_cast<RunningRoutine*>(wait_.get())) Log::Warning(kStartedRoutineWarning);
      return true;
    }
  }
  return false;
}

void InterceptableEnumerator::RegisterConditionBlock(std::function<bool()> hasNext) { hasNext_ = std::move(hasNext); }

void InterceptableEnumerator::RegisterCatchBlock(std::function<void(std::exception_ptr)> onException) {
  if (onException) onException_.push_back(std::move(onException));
}

void InterceptableEnumerator::RegisterFinallyBlock(std::function<void()> onFinally) {
  if (onFinally) onFinally_.push_back(std::move(onFinally));
}

}  // namespace pulselane
