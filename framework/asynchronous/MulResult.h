#pragma once

#include <memory>
#include <vector>

#include "base/Error.h"
#include "framework/asynchronous/IMulProgress.h"
#include "framework/asynchronous/ProgressResult.h"

namespace pulselane {
namespace detail {

/// Moves the completion of an aggregate to the next frame, on the main thread.
void CompleteNextFrame(const std::shared_ptr<IPromise<>>& aggregate, std::exception_ptr failure);

/// The amount that one child of a weighed aggregate has done and has to do.
inline const IMulProgress& AmountOf(const IMulProgress& progress) { return progress; }
template <class P>
const IMulProgress& AmountOf(const std::shared_ptr<P>& progress) {
  // Reported as a failure of the child's callback, which leaves the aggregate's progress as it was.
  if (!progress) throw NullReferenceError("A child has no progress yet.");
  return *progress;
}

/// The progress of a child, for the children that have one.
template <class Child>
struct ProgressValueOf {
  using Type = float;
};
template <class Child>
requires requires { typename Child::ProgressValue; }
struct ProgressValueOf<Child> {
  using Type = typename Child::ProgressValue;
};

/// The part of the aggregates that holds their children. Main thread only.
///
/// Kept on purpose: an aggregate that is given its children at once is made with `Create`, not by a constructor that
/// takes them, because it can subscribe to them only once a `shared_ptr` owns it; its constructor takes only whether
/// it is cancelable.
template <class Self, class Child>
class Children {
 public:
  static std::shared_ptr<Self> Create(const std::vector<std::shared_ptr<Child>>& allProgress) {
    return Create(false, allProgress);
  }
  static std::shared_ptr<Self> Create(bool cancelable, const std::vector<std::shared_ptr<Child>>& allProgress) {
    auto aggregate = std::make_shared<Self>(cancelable);
    aggregate->AddAsyncResult(allProgress);
    return aggregate;
  }

  void AddAsyncResult(const std::vector<std::shared_ptr<Child>>& children) {
    for (const auto& child : children) AddAsyncResult(child);
  }
  /// A child that is already done is counted at once.
  void AddAsyncResult(const std::shared_ptr<Child>& child) {
    if (!child) throw ArgumentNullError("child");
    allProgress_.push_back({child});
    static_cast<Self*>(this)->SetSubProgressCb(*child);
  }

 protected:
  /// A child, and how it stood when it was last seen.
  struct Kept {
    std::weak_ptr<Child> Result;
    bool IsDone = false;
    std::exception_ptr Exception;
    typename ProgressValueOf<Child>::Type Progress{};
  };

  /// The children as they stand now; one that nobody else holds any more as it stood when it was last seen.
  const std::vector<Kept>& Refreshed() {
    for (Kept& kept : allProgress_) {
      const auto child = kept.Result.lock();
      if (!child) continue;
      kept.IsDone = child->IsDone();
      kept.Exception = child->Exception();
      if constexpr (requires { child->Progress(); }) kept.Progress = child->Progress();
    }
    return allProgress_;
  }

 private:
  // Kept on purpose: the children hold the aggregate, so it holds them weakly, with what it last saw of each; a child
  // that never ends would otherwise keep both for good. A child tells it of each change while it lives.
  std::vector<Kept> allProgress_;
};

}  // namespace detail

/// Stands for several results: it succeeds one frame after they are all done, however they end. Its progress is the
/// share of them that are done, which it tells nobody: those who want it read it.
class MulAsyncResult : public AsyncResult<>, public detail::Children<MulAsyncResult, IAsyncResult<>> {
 public:
  explicit MulAsyncResult(bool cancelable = false) : AsyncResult(cancelable) {}

  float Progress() const { return progress_; }

 protected:
  /// What a child's completion leads to; `progress` is not used.
  virtual void RaiseOnProgressCallback(float progress);

 private:
  friend class detail::Children<MulAsyncResult, IAsyncResult<>>;

  void SetSubProgressCb(IAsyncResult<>& child);
  void UpdateProgress();

  float progress_ = 0;
};

/// Stands for several progress results whose progress is an `IMulProgress`, held or shared. Its progress is the sum
/// of their current amounts over the sum of their totals; it fails with the first child in their order that fails,
/// as soon as every child before that one is done, and succeeds one frame after they are all done otherwise.
template <class TProgress = float>
class MulProgressResult : public ProgressResult<float>,
                          public detail::Children<MulProgressResult<TProgress>, IProgressResult<TProgress>> {
 public:
  explicit MulProgressResult(bool cancelable = false) : ProgressResult(cancelable) {}

  /// Stores `progress` and then recomputes the aggregate's from the children, which is what the listeners hear.
  using ProgressResult::UpdateProgress;

 protected:
  /// Recomputes the progress from the children's, whatever `progress` says, and tells the listeners.
  void RaiseOnProgressCallback(const float& /*progress*/) override {
    if (!UpdateProgress()) return;
    ProgressResult::RaiseOnProgressCallback(Progress());
  }

 private:
  friend class detail::Children<MulProgressResult, IProgressResult<TProgress>>;
  using Base = detail::Children<MulProgressResult, IProgressResult<TProgress>>;

  void SetSubProgressCb(IProgressResult<TProgress>& child) {
    const auto self = SharedFrom(this);
    child.Callbackable().OnProgressCallback([self](const TProgress&) { self->RaiseOnProgressCallback(0); });
    child.Callbackable().OnCallback([self](IProgressResult<TProgress>&) { self->CheckAllFinish(); });
  }

  /// False when the progress is held back.
  bool UpdateProgress() {
    float total = 0, current = 0;
    for (const auto& child : Base::Refreshed()) {
      const IMulProgress& amount = detail::AmountOf(child.Progress);
      // Kept on purpose: a download that has not yet heard its size reports a total of 0, and counting it would show
      // a batch as complete as soon as its other files are, before this one has begun.
      if (amount.Total() <= 0 && !child.IsDone) return false;
      total += amount.Total();
      current += amount.Current();
    }
    SetProgress(current / total);
    return true;
  }

  void CheckAllFinish() {
    std::exception_ptr failure;
    for (const auto& child : Base::Refreshed()) {
      if ((failure = child.Exception)) break;
      if (!child.IsDone) return;
    }
    detail::CompleteNextFrame(SharedFrom(this), failure);
  }
};

/// Stands for several float progress results. Its progress is the mean of theirs, and it succeeds one frame after they
/// are all done, however they end.
template <>
class MulProgressResult<float> : public ProgressResult<float>,
                                 public detail::Children<MulProgressResult<float>, IProgressResult<float>> {
 public:
  explicit MulProgressResult(bool cancelable = false) : ProgressResult(cancelable) {}

  /// Stores `progress` and then recomputes the aggregate's from the children, which is what the listeners hear.
  using ProgressResult::UpdateProgress;

 protected:
  /// Recomputes the progress from the children's, whatever `progress` says, and tells the listeners.
  void RaiseOnProgressCallback(const float& /*progress*/) override {
    UpdateProgress();
    ProgressResult::RaiseOnProgressCallback(Progress());
  }

 private:
  friend class detail::Children<MulProgressResult, IProgressResult<float>>;
  using Base = detail::Children<MulProgressResult, IProgressResult<float>>;

  void SetSubProgressCb(IProgressResult<float>& child) {
    const auto self = SharedFrom(this);
    child.Callbackable().OnProgressCallback([self](const float&) { self->RaiseOnProgressCallback(0); });
    child.Callbackable().OnCallback([self](IProgressResult<float>&) { self->CheckAllFinish(); });
  }

  void UpdateProgress() {
    float sum = 0;
    const auto& children = Base::Refreshed();
    for (const auto& child : children) sum += child.Progress;
    SetProgress(sum / float(children.size()));
  }

  void CheckAllFinish() {
    for (const auto& child : Base::Refreshed()) {
      if (!child.IsDone) return;
    }
    detail::CompleteNextFrame(SharedFrom(this), nullptr);
  }
};

}  // namespace pulselane
