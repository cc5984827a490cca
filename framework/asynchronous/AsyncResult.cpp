#include "framework/asynchronous/AsyncResult.h"

#include <algorithm>
#include <stop_token>
#include <utility>

#include <fmt/format.h>

#include "base/Error.h"
#include "base/System.h"
#include "framework/execution/Executors.h"
#include "framework/services/log/Log.h"

namespace pulselane {
namespace {

void RunCallback(bool ofProgressResult, const auto& callback, auto... arguments) {
  try {
    callback(arguments...);
  } catch (...) {
    Log::Error(fmt::format("Class[{}] callback exception.Error:{}",
                           ofProgressResult ? "ProgressCallbackable" : "Callbackable",
                           ErrorText(std::current_exception())));
  }
}

}  // namespace

AsyncResult<>::~AsyncResult() = default;

// What is asked of a result here is whether it has its outcome, which a task may have before it has run to its end.
bool AsyncResult<>::Cancel() {
  if (!cancelable_ || done_) return false;
  RequestCancellation();
  SetCancelled();
  return true;
}

WaitWhile AsyncResult<>::WaitForDone() {
  return Executors::WaitWhile([self = SharedFrom(this)] { return !self->IsDone(); });
}

void AsyncResult<>::SetResult(Any value) { Complete(std::move(value), nullptr, false); }

void AsyncResult<>::SetException(std::exception_ptr exception) { Complete({}, std::move(exception), false); }

void AsyncResult<>::SetException(std::string_view error) {
  if (done_) return;
  SetException(Error(error.empty() ? "unknown error!" : std::string(error)));
}

void AsyncResult<>::SetCancelled() {
  if (cancelable_) Complete({}, std::make_exception_ptr(OperationCanceledError()), true);
}

void AsyncResult<>::Complete(Any value, std::exception_ptr exception, bool cancelled) {
  const auto self = weak_from_this().lock();  // A callback may drop the last other reference.
  {
    const std::lock_guard lock(lock_.Mutex);
    if (done_) return;
    value_ = std::move(value);
    exception_ = std::move(exception);
    cancelled_ = cancelled;
    done_ = true;
    lock_.Completed.notify_all();
  }
  RaiseOnCallback();
}

detail::CallbackHolder* AsyncResult<>::HolderOf(Form form) {
  const std::lock_guard lock(lock_.Mutex);
  return static_cast<detail::CallbackHolder*>(callbackables_[size_t(form)].get());
}

// A holder made after this has begun finds the result done, and runs each callback as it comes.
void AsyncResult<>::RaiseOnCallback() {
  for (const Form form : {Form::Plain, Form::Progress, Form::Typed, Form::TypedProgress}) {
    if (auto* holder = HolderOf(form)) holder->RaiseOnCallback();
  }
}

void detail::CallbackHolder::AddCallback(std::function<void()> callback) {
  const auto self = result_.weak_from_this().lock();
  const std::lock_guard lock(mutex_);
  if (result_.done_) return RunCallback(ofProgressResult_, callback);
  callbacks_.push_back(std::move(callback));
}

void detail::CallbackHolder::AddProgressCallback(std::function<void(const void*)> callback,
                                                 const std::function<void()>& late) {
  const auto self = result_.weak_from_this().lock();
  const std::lock_guard lock(mutex_);
  if (result_.done_) return RunCallback(true, late);
  ProgressCallbacks callbacks = progressCallbacks_ ? *progressCallbacks_ : ProgressCallbacks();
  callbacks.push_back(std::move(callback));
  progressCallbacks_ = std::make_shared<ProgressCallbacks>(std::move(callbacks));
}

// The progress callbacks go only after the completion callbacks, which may still report progress to them.
void detail::CallbackHolder::RaiseOnCallback() {
  const std::lock_guard lock(mutex_);
  for (const auto& callback : std::exchange(callbacks_, {})) RunCallback(ofProgressResult_, callback);
  progressCallbacks_ = nullptr;
}

void detail::CallbackHolder::RaiseOnProgressCallback(const void* progress) {
  const std::lock_guard lock(mutex_);
  const auto snapshot = progressCallbacks_;
  if (!snapshot) return;
  for (const auto& callback : *snapshot) RunCallback(true, callback, progress);
}

void Synchronizable<AsyncResult<>>::Wait(std::optional<std::chrono::nanoseconds> timeout) const {
  const std::atomic<bool>& done = result_.done_;
  if (done) return;
  const std::stop_token quitting = Executors::QuitToken();
  const std::stop_callback wake(quitting, [this] {
    const std::lock_guard lock(lock_.Mutex);
    lock_.Completed.notify_all();
  });
  const auto isOver = [&] { return done || quitting.stop_requested(); };

  std::unique_lock lock(lock_.Mutex);
  if (!timeout) {
    lock_.Completed.wait(lock, isOver);
  } else if (!lock_.Completed.wait_until(lock, SteadyDeadlineAfter(*timeout), isOver)) {
    // Kept on purpose: a wait longer than the clock can count lasts until the end rather than timing out at once.
    throw TimeoutError("The operation has timed out.");
  }
  if (!done) throw ObjectDisposedError("Executors");
}

}  // namespace pulselane
