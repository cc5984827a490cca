#pragma once

#include "framework/asynchronous/AsyncResult.h"

namespace pulselane {

template <class TProgress, class T = void>
class ProgressResult;

/// The consumer's and the producer's name for a progress result.
template <class TProgress, class T = void>
using IProgressResult = ProgressResult<TProgress, T>;
template <class TProgress, class T = void>
using IProgressPromise = ProgressResult<TProgress, T>;

/// Registers completion and progress callbacks with a progress result.
///
/// Kept on purpose: it is the completion holder with a progress list added, so the two share one implementation of
/// the lock, the completion callbacks and the logged line.
template <class Subject>
class ProgressCallbackable : public Callbackable<Subject> {
 public:
  explicit ProgressCallbackable(Subject& result) : Callbackable<Subject>(result, true) {}

  /// `callback` hears of every later update until completion, on the reporting thread. On a result that is already
  /// done it runs once, at once, with the last progress. What it throws is logged.
  virtual void OnProgressCallback(std::function<void(const typename Subject::ProgressValue&)> callback) {
    if (!callback) return;
    using Progress = typename Subject::ProgressValue;
    this->AddProgressCallback([callback](const void* progress) { callback(*static_cast<const Progress*>(progress)); },
                              [&] { callback(this->subject_.Progress()); });
  }

  /// Runs every progress callback with `progress`. For the result's `UpdateProgress`.
  void RaiseOnProgressCallback(const typename Subject::ProgressValue& progress) {
    detail::CallbackHolder::RaiseOnProgressCallback(&progress);
  }
};

/// What a progress result's `Callbackable()` gives.
template <class TProgress, class T = void>
using IProgressCallbackable = ProgressCallbackable<ProgressResult<TProgress, T>>;

/// A result that also tells how far the work has come. A `float` progress runs from 0 to 1.
template <class TProgress>
class ProgressResult<TProgress, void> : public virtual AsyncResult<> {
 public:
  using ProgressValue = TProgress;

  explicit ProgressResult(bool cancelable = false) { SetCancelable(cancelable); }

  /// Kept on purpose: read and written under a small lock of the progress's own, not the result's, because a value that
  /// one thread reads while another writes it is undefined in C++.
  virtual TProgress Progress() const {
    const std::lock_guard lock(progressMutex_);
    return progress_;
  }

  /// Kept on purpose: not virtual, as the typed progress form hides it with its own holder.
  IProgressCallbackable<TProgress>& Callbackable() { return CallbackableOf<IProgressCallbackable<TProgress>>(*this); }

  /// Stores the progress and runs the progress callbacks on this thread, also for a value that has not changed.
  virtual void UpdateProgress(const TProgress& progress) {
    SetProgress(progress);
    RaiseOnProgressCallback(progress);
  }

 protected:
  static constexpr Form kForm = Form::Progress;

  /// Stores the progress without telling anyone.
  virtual void SetProgress(const TProgress& progress) {
    const std::lock_guard lock(progressMutex_);
    progress_ = progress;
  }

  /// Tells the progress holder of this view, if it has been made.
  virtual void RaiseOnProgressCallback(const TProgress& progress) {
    const auto self = weak_from_this().lock();  // A callback may drop the last other reference.
    if (auto* holder = ExistingCallbackable<IProgressCallbackable<TProgress>>(Form::Progress)) {
      holder->RaiseOnProgressCallback(progress);
    }
  }

 private:
  friend class AsyncResult<>;

  mutable std::mutex progressMutex_;
  TProgress progress_{};
};

/// A progress result whose value is a `T`. It is both a `ProgressResult<TProgress>` and an `AsyncResult<T>`.
template <class TProgress, class T>
class ProgressResult : public ProgressResult<TProgress>, public AsyncResult<T> {
 public:
  explicit ProgressResult(bool cancelable = false) { this->SetCancelable(cancelable); }

  /// Kept on purpose: not virtual, as it hides the members of both its bases, which give other holders.
  IProgressCallbackable<TProgress, T>& Callbackable() {
    return this->template CallbackableOf<IProgressCallbackable<TProgress, T>>(*this);
  }

 protected:
  static constexpr auto kForm = AsyncResult<>::Form::TypedProgress;

  /// The plain progress view's holder first, then this view's.
  void RaiseOnProgressCallback(const TProgress& progress) override {
    ProgressResult<TProgress>::RaiseOnProgressCallback(progress);
    if (auto* holder = this->template ExistingCallbackable<IProgressCallbackable<TProgress, T>>(
            AsyncResult<>::Form::TypedProgress)) {
      holder->RaiseOnProgressCallback(progress);
    }
  }

 private:
  friend class AsyncResult<>;
};

/// A progress result that is done from the start.
template <class TProgress, class T = void>
class ImmutableProgressResult : public ProgressResult<TProgress, T> {
 public:
  explicit ImmutableProgressResult(const TProgress& progress)
      : ImmutableProgressResult(detail::ValueOrAny<T>(), progress) {}

  ImmutableProgressResult(detail::ValueOrAny<T> value, const TProgress& progress) {
    this->UpdateProgress(progress);
    this->SetResult(std::move(value));
  }

  ImmutableProgressResult(std::exception_ptr exception, const TProgress& progress) {
    this->UpdateProgress(progress);
    this->SetException(std::move(exception));
  }
};

}  // namespace pulselane
