#pragma once

#include <array>
#include <atomic>
#include <chrono>
#include <concepts>
#include <condition_variable>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string_view>
#include <vector>

#include "base/object/Any.h"
#include "engine/host/Waits.h"

namespace pulselane {

template <class T = void>
class AsyncResult;

/// One object is both ends of an asynchronous operation. Signatures say which end they mean: consumers watch an
/// `IAsyncResult`, and the producer completes an `IPromise`.
///
/// Kept on purpose: these interface names, and the others of the results, tasks and their holders, name the classes
/// themselves. A result is shared through `shared_ptr`s of its class, and the typed forms hide members of the plain
/// one, which C++ would not let a separate interface of each form declare beside them.
template <class T = void>
using IAsyncResult = AsyncResult<T>;
template <class T = void>
using IPromise = AsyncResult<T>;

template <class Subject>
class Callbackable;
template <class Subject>
class Synchronizable;

/// What a result's `Callbackable()` and `Synchronized()` give; like the names above, they name classes. Each form of a
/// result has its own holder and waiter, made on first use; later calls give the same objects, which last as long as
/// the result.
template <class T = void>
using ICallbackable = Callbackable<AsyncResult<T>>;
template <class T = void>
using ISynchronizable = Synchronizable<AsyncResult<T>>;

namespace detail {

/// The monitor of a result: it guards completion, and its waiters sleep on it.
struct Monitor {
  std::mutex Mutex;
  std::condition_variable Completed;
};

/// What a callback holder or a waiter of a result has in common: it belongs to the result.
class Companion {
 public:
  Companion() = default;
  Companion(const Companion&) = delete;
  Companion& operator=(const Companion&) = delete;
  virtual ~Companion() = default;
};

/// The state of one callback holder: its own lock and its callbacks. A callback runs under that lock, so callbacks
/// that came through one holder never overlap; those of another holder of the same result do not wait for them.
class CallbackHolder : public Companion {
 public:
  /// Runs the completion callbacks, once, and then forgets the progress callbacks. For the result's completion.
  void RaiseOnCallback();

 protected:
  CallbackHolder(AsyncResult<>& result, bool ofProgressResult) : result_(result), ofProgressResult_(ofProgressResult) {}

  /// Runs `callback` at once when the result is already done.
  void AddCallback(std::function<void()> callback);
  /// On a done result `late` runs in place of `callback`, at once.
  void AddProgressCallback(std::function<void(const void*)> callback, const std::function<void()>& late);
  /// Runs every progress callback with the address of the new value.
  void RaiseOnProgressCallback(const void* progress);

 private:
  using ProgressCallbacks = std::vector<std::function<void(const void*)>>;

  AsyncResult<>& result_;
  bool ofProgressResult_;
  // Recursive, because a callback may register another through the same holder.
  std::recursive_mutex mutex_;
  std::vector<std::function<void()>> callbacks_;
  std::shared_ptr<const ProgressCallbacks> progressCallbacks_;  // Replaced on change: a delivery keeps its snapshot.
};

}  // namespace detail

/// The outcome of an asynchronous operation, set exactly once: a value, a failure or a cancellation. The first
/// completion wins and later ones are ignored. Any thread may complete, watch or wait. Make it with `make_shared`.
///
/// This plain form is also the core of the typed and the progress results.
template <>
class AsyncResult<void> : public Object {
 public:
  using Value = void;

  explicit AsyncResult(bool cancelable = false) : cancelable_(cancelable) {}
  AsyncResult(const AsyncResult&) = delete;
  AsyncResult& operator=(const AsyncResult&) = delete;
  ~AsyncResult() override;

  /// The failure, an `OperationCanceledError` after a cancellation, and otherwise null.
  virtual std::exception_ptr Exception() const { return done_ ? exception_ : nullptr; }
  /// Whether the result has its outcome. A task answers through every view of it whether it has run to its end.
  virtual bool IsDone() const { return done_; }
  /// Empty unless the result has succeeded with a value.
  /// Kept on purpose: not virtual, nor are `Callbackable` and `Synchronized`: the typed forms have members of these
  /// names that give another type, which C++ lets only hide these.
  Any Result() const { return done_ ? value_ : Any(); }
  virtual bool IsCancellationRequested() const { return cancellationRequested_; }
  virtual bool IsCancelled() const { return done_ && cancelled_; }

  /// Fails with a plain `Error` of this message, or of "unknown error!" for an empty one.
  virtual void SetException(std::string_view error);
  virtual void SetException(std::exception_ptr exception);
  /// Kept on purpose: a C++ failure is thrown as a value and kept as an `exception_ptr`, so this form takes the error
  /// itself and keeps it as one.
  template <std::derived_from<std::exception> E>
  void SetException(E exception) {
    SetException(std::make_exception_ptr(std::move(exception)));
  }
  virtual void SetResult(Any value = {});
  /// Does nothing unless the result is cancelable.
  virtual void SetCancelled();
  /// Completes the result as cancelled. False when it is not cancelable or already done.
  /// Kept on purpose: "done" here is whether the result has its outcome, not the virtual `IsDone`: a task is done only
  /// after its finish callbacks, and a cancellation that came between would be accepted and then ignored.
  virtual bool Cancel();

  ICallbackable<>& Callbackable();
  ISynchronizable<>& Synchronized();
  /// What a routine yields to wait until `IsDone`. Main thread only.
  virtual WaitWhile WaitForDone();

  /// Whether success needs a value, as it does for every typed form.
  /// Kept on purpose: the routine runner asks it, so that a routine that ends without giving a typed promise its value
  /// fails that promise with "No value given the Result", whichever form it holds the promise by.
  virtual bool ExpectsValue() const { return false; }

 protected:
  /// Kept on purpose: one core serves every view, so the holders and waiters of all views are made and run here, in
  /// their order, rather than by an override of `RaiseOnCallback` in each typed form; `Form`, `kForm` and the
  /// `...Of` helpers below are how the forms reach it, and `Value` and `ProgressValue` name a form's types for the
  /// templates that serve it.
  ///
  /// The views through which callbacks are registered. Completion runs their holders in this order.
  enum class Form { Plain, Progress, Typed, TypedProgress, Count };
  static constexpr Form kForm = Form::Plain;

  bool Cancelable() const { return cancelable_; }
  /// The forms share one core as a virtual base, so their constructors cannot pass it an argument.
  void SetCancelable(bool cancelable) { cancelable_ = cancelable; }
  void RequestCancellation() { cancellationRequested_ = true; }

  /// Guards completion and the making of the companions; waiters sleep on it.
  detail::Monitor& Lock() { return lock_; }

  /// The callback holder or the waiter of one form, made on first use.
  template <class Holder, class Subject>
  Holder& CallbackableOf(Subject& subject) {
    return CompanionOf<Holder>(callbackables_[size_t(Subject::kForm)], subject);
  }
  template <class Waiter, class Subject>
  Waiter& SynchronizedOf(Subject& subject) {
    return CompanionOf<Waiter>(synchronizables_[size_t(Subject::kForm)], subject, lock_);
  }
  /// The holder of one form if it has been made, else null.
  template <class Holder>
  Holder* ExistingCallbackable(Form form) {
    return static_cast<Holder*>(HolderOf(form));
  }

  /// Runs the callbacks of every holder, after the outcome is set and outside the lock: the plain ones first, then
  /// those of the progress, the typed and the typed progress views.
  virtual void RaiseOnCallback();

 private:
  friend class detail::CallbackHolder;
  template <class>
  friend class Synchronizable;

  using Companions = std::array<std::unique_ptr<detail::Companion>, size_t(Form::Count)>;

  template <class C, class Subject, class... Rest>
  C& CompanionOf(std::unique_ptr<detail::Companion>& slot, Subject& subject, Rest&... rest) {
    const std::lock_guard lock(lock_.Mutex);
    if (!slot) slot = std::make_unique<C>(subject, rest...);
    return static_cast<C&>(*slot);
  }

  detail::CallbackHolder* HolderOf(Form form);
  void Complete(Any value, std::exception_ptr exception, bool cancelled);

  // The outcome is written once, before `done_`, and read only after it.
  std::atomic<bool> done_ = false;
  std::atomic<bool> cancellationRequested_ = false;
  bool cancelable_;
  bool cancelled_ = false;
  Any value_;
  std::exception_ptr exception_;
  detail::Monitor lock_;
  Companions callbackables_;
  Companions synchronizables_;
};

/// Registers completion callbacks with a result. A callback runs once: on the thread that completes the result, or at
/// once when the result is already done. What it throws is logged.
template <class Subject>
class Callbackable : public detail::CallbackHolder {
 public:
  explicit Callbackable(Subject& result) : Callbackable(result, false) {}

  virtual void OnCallback(std::function<void(Subject&)> callback) {
    if (!callback) return;
    AddCallback([&result = subject_, callback = std::move(callback)] { callback(result); });
  }

 protected:
  Callbackable(Subject& result, bool ofProgressResult) : CallbackHolder(result, ofProgressResult), subject_(result) {}

  Subject& subject_;
};

/// Blocks a thread until a result is done, on the result's lock. The typed waiters are this one too, and give the
/// value through it untyped.
///
/// Kept on purpose: a wait that outlasts the application ends in `ObjectDisposedError` rather than blocking its thread
/// for good, so that the thread pool can be joined.
template <>
class Synchronizable<AsyncResult<>> : public detail::Companion {
 public:
  Synchronizable(AsyncResult<>& result, detail::Monitor& lock) : result_(result), lock_(lock) {}

  virtual bool WaitForDone() const {
    Wait(std::nullopt);
    return true;
  }

  /// Returns the value, or throws the result's failure or a `TimeoutError`. Zero or less waits without limit.
  /// Kept on purpose: not virtual, as the typed waiters hide both forms with ones that give the value typed.
  Any WaitForResult(int millisecondsTimeout = 0) const {
    WaitAtMost(millisecondsTimeout);
    return Outcome(result_);
  }
  /// As above, but zero means no waiting at all.
  Any WaitForResult(std::chrono::nanoseconds timeout) const {
    Wait(timeout);
    return Outcome(result_);
  }

 protected:
  void Wait(std::optional<std::chrono::nanoseconds> timeout) const;
  void WaitAtMost(int millisecondsTimeout) const {
    if (millisecondsTimeout > 0) return Wait(std::chrono::milliseconds(millisecondsTimeout));
    WaitForDone();
  }
  template <class R>
  static auto Outcome(R& result) -> decltype(result.Result()) {
    if (result.Exception()) std::rethrow_exception(result.Exception());
    return result.Result();
  }

 private:
  AsyncResult<>& result_;
  detail::Monitor& lock_;
};

/// The waiter of a typed result.
template <class Subject>
class Synchronizable : public Synchronizable<AsyncResult<>> {
 public:
  Synchronizable(Subject& result, detail::Monitor& lock)
      : Synchronizable<AsyncResult<>>(result, lock), result_(result) {}

  virtual typename Subject::Value WaitForResult(int millisecondsTimeout = 0) const {
    WaitAtMost(millisecondsTimeout);
    return Outcome(result_);
  }
  virtual typename Subject::Value WaitForResult(std::chrono::nanoseconds timeout) const {
    Wait(timeout);
    return Outcome(result_);
  }

 private:
  Subject& result_;
};

inline ICallbackable<>& AsyncResult<>::Callbackable() {
  return CallbackableOf<pulselane::Callbackable<AsyncResult>>(*this);
}
inline ISynchronizable<>& AsyncResult<>::Synchronized() { return SynchronizedOf<Synchronizable<AsyncResult>>(*this); }

/// A result whose value is a `T`.
template <class T>
class AsyncResult : public virtual AsyncResult<> {
 public:
  using Value = T;

  explicit AsyncResult(bool cancelable = false) { SetCancelable(cancelable); }

  /// `T()` unless the result has succeeded with a value.
  virtual T Result() const {
    const Any value = AsyncResult<>::Result();
    return value.HasValue() ? T(value.As<T>()) : T();
  }
  virtual void SetResult(T value) { AsyncResult<>::SetResult(Any(std::move(value))); }

  /// Kept on purpose: not virtual, as the typed progress form hides it with its own holder.
  ICallbackable<T>& Callbackable() {
    return this->template CallbackableOf<pulselane::Callbackable<AsyncResult>>(*this);
  }
  virtual ISynchronizable<T>& Synchronized() {
    return this->template SynchronizedOf<Synchronizable<AsyncResult>>(*this);
  }
  bool ExpectsValue() const override { return true; }

 protected:
  static constexpr Form kForm = Form::Typed;

 private:
  friend class AsyncResult<>;
};

/// Any form of result.
template <class R>
concept ResultType = std::derived_from<R, AsyncResult<>>;

namespace detail {

/// What `SetResult` takes: the plain forms accept any value.
template <class T>
using ValueOrAny = std::conditional_t<std::is_void_v<T>, Any, T>;

/// Completes `promise` with what `work` returns, which may be nothing.
template <class R>
void Fulfil(R& promise, std::invocable auto&& work) {
  if constexpr (std::is_void_v<decltype(work())>) {
    work();
    promise.SetResult();
  } else {
    promise.SetResult(work());
  }
}

}  // namespace detail

/// A result that is done from the start, for operations that have their answer at hand.
template <class T = void>
class ImmutableAsyncResult : public AsyncResult<T> {
 public:
  explicit ImmutableAsyncResult(detail::ValueOrAny<T> value = {}) { this->SetResult(std::move(value)); }
  explicit ImmutableAsyncResult(std::exception_ptr exception) { this->SetException(std::move(exception)); }
};

}  // namespace pulselane
