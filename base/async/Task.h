#pragma once

#include <atomic>
#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "base/async/Continuation.h"
#include "base/object/Object.h"

namespace pulselane {
namespace detail {

/// The outcome of a task, shared by its coroutine and its `Task` objects.
class TaskCore {
 public:
  /// Logs a failure that nobody has looked at.
  ~TaskCore();

  bool IsDone() const { return done_; }
  std::exception_ptr Exception();
  void RequireSuccess();
  void OnCompleted(std::function<void()> callback);

  void SetException(std::exception_ptr error) { error_ = std::move(error); }

  /// Called when the coroutine's frame goes. If it never reached its end, neither will those that wait for it.
  void Close(bool reachedEnd);

 private:
  std::mutex mutex_;
  std::atomic<bool> done_ = false;
  std::atomic<bool> observed_ = false;
  std::exception_ptr error_;
  std::vector<std::function<void()>> callbacks_;
};

/// The outcome of a task together with the value that it returned.
template <class T>
struct TaskState : TaskCore {
  std::optional<T> Value;
};
template <>
struct TaskState<void> : TaskCore {};

/// The part of a task's promise that takes its `co_return`.
template <class T>
struct TaskReturn {
  void return_value(T value) { State->Value.emplace(std::move(value)); }
  std::shared_ptr<TaskState<T>> State = std::make_shared<TaskState<T>>();
};
template <>
struct TaskReturn<void> {
  void return_void() {}
  std::shared_ptr<TaskState<void>> State = std::make_shared<TaskState<void>>();
};

}  // namespace detail

/// An asynchronous method. It runs at once up to its first real wait, and goes on whether or not the task is kept; a
/// failure that nobody looks at is logged as unhandled. Copies refer to the same run, and any number of coroutines
/// may await it. They resume on the thread that finishes it.
template <class T = void>
class Task {
 public:
  /// The coroutine's side of a task. The first parameter of a member coroutine is its object, which it keeps alive.
  class promise_type : public detail::TaskReturn<T> {
   public:
    promise_type() = default;
    template <class First, class... Rest>
    explicit promise_type(const First& first, const Rest&...) : self_(detail::KeepAlive(first)) {}
    ~promise_type() { this->State->Close(reachedEnd_); }

    Task get_return_object() { return Task(this->State); }
    std::suspend_never initial_suspend() noexcept { return {}; }
    std::suspend_never final_suspend() noexcept {
      reachedEnd_ = true;
      return {};
    }
    void unhandled_exception() { this->State->SetException(std::current_exception()); }

   private:
    std::shared_ptr<const Object> self_;
    bool reachedEnd_ = false;
  };

  bool IsDone() const { return state_->IsDone(); }

  /// The failure of a finished task; null otherwise.
  std::exception_ptr Exception() const { return state_->Exception(); }

  /// The value of a finished task. Rethrows its failure; throws `InvalidOperationError` while it runs.
  T Result() const {
    state_->RequireSuccess();
    if constexpr (!std::is_void_v<T>) return *state_->Value;
  }

  /// Calls back when the task has finished; at once if it already has.
  void OnCompleted(std::function<void()> callback) const { state_->OnCompleted(std::move(callback)); }

  bool await_ready() const { return IsDone(); }
  void await_suspend(std::coroutine_handle<> waiter) const { Task(*this).OnCompleted(Continuation(waiter)); }
  T await_resume() const { return Result(); }

 private:
  explicit Task(std::shared_ptr<detail::TaskState<T>> state) : state_(std::move(state)) {}

  std::shared_ptr<detail::TaskState<T>> state_;
};

}  // namespace pulselane
