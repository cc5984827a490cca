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
template <class Subject>
class ProgressCallbackable : public Callbackable<Subject> {
 public:
  explicit ProgressCallbackable(Subject& result) : Callbackable<Subject>(result, true) {}

  /// `callback` hears of every later update until completion, on the reporting thread. On a result that is already
  /// done it runs once, at once, with the last progress. What it throws is logged.
  void OnProgressCallback(std::function<void(const typename Subject::ProgressValue&)> callback) {
    if (!callback) return;
    using Progress = typename Subject::ProgressValue;
    this->AddProgressCallback([callback](const void* progress) { callback(*static_cast<const Progress*>(progress)); },
                              [&] { callback(this->subject_.Progress()); });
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

  TProgress Progress() const {
    const std::lock_guard lock(progressMutex_);
    return progress_;
  }

  /// Stores the progress and runs the progress callbacks on this thread, also for a value that has not changed.
  void UpdateProgress(const TProgress& progress) {
    SetProgress(progress);
    RaiseOnProgressCallback(&progress);
  }

  IProgressCallbackable<TProgress>& Callbackable() { return CallbackableOf<IProgressCallbackable<TProgress>>(*this); }

 protected:
  static constexpr Form kForm = Form::Progress;

  /// Stores the progress without telling anyone.
  void SetProgress(const TProgress& progress) {
    const std::lock_guard lock(progressMutex_);
    progress_ = progress;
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

  IProgressCallbackable<TProgress, T>& Callbackable() {
    return this->template CallbackableOf<IProgressCallbackable<TProgress, T>>(*this);
  }

 protected:
  static constexpr auto kForm = AsyncResult<>::Form::TypedProgress;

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
