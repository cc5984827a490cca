/*
 * Holds a task's outcome: `Close` publishes the end and runs the queued callbacks, and reading the
 * error of a finished task keeps the destructor from logging it.
 */
#include "base/async/Task.h"

#include "base/Debug.h"
#include "base/Error.h"

namespace pulselane::detail {

TaskCore::~TaskCore() {
  if (error_ && !observed_) Debug::LogException(error_);
}

std::exception_ptr TaskCore::Exception() {
  if (!done_) return nullptr;
  observed_ = true;
  return error_;
}

void TaskCore::RequireSuccess() {
  if (!done_) throw InvalidOperationError("The task is not finished yet");
  if (const auto error = Exception()) std::rethrow_exception(error);
}

void TaskCore::OnCompleted(std::function<void()> callback) {
  {
    const std::scoped_lock lock(mutex_);
    if (!done_) {
      callbacks_.push_back(std::move(callback));
      return;
    }
  }
  callback();
}

void TaskCore::Close(bool reachedEnd) {
  std::vector<std::function<void()>> callbacks;
  {
    const std::scoped_lock lock(mutex_);
    // Set under the lock that `OnCompleted` holds for its check, so at a real end a callback is
    // either queued before the swap or run by its caller.
    done_ = reachedEnd;
    callbacks.swap(callbacks_);
  }
  // The callbacks are dropped uncalled, outside the lock; the last copy of a `Continuation` among
  // them destroys its coroutine.
  if (!reachedEnd) return;
  for (const auto& callback : callbacks) Debug::Guard(callback);
}

}  // namespace pulselane::detail
