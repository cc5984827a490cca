#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "base/Error.h"
#include "framework/asynchronous/IMulProgress.h"
#include "framework/asynchronous/ProgressResult.h"

namespace pulselane {
namespace detail {

/// Sums the progress of several results and completes one frame after the last. Main thread only.
///
/// The children keep the aggregate alive and it keeps only what they reported, so one that never ends leaks nothing.
class Aggregate : public ProgressResult<float> {
 public:
  /// Without `reportsProgress` the progress is kept for those who read it, and nobody is told of it.
  Aggregate(bool cancelable, bool reportsProgress) : reportsProgress_(reportsProgress) { SetCancelable(cancelable); }

 protected:
  /// How far one child has got, in its own units.
  struct Amount {
    float Current = 0;
    float Total = 1;
  };

  static Amount AmountOf(float progress) { return {progress}; }
  static Amount AmountOf(const IMulProgress& progress) { return {progress.Current(), progress.Total()}; }
  static std::optional<Amount> AmountOf(const std::shared_ptr<const IMulProgress>& progress);

  /// Returns the new child's index. While any child's amount is unknown, or a running child has no total yet, the
  /// progress stays as it is.
  size_t AddChild(std::optional<Amount> amount);
  void OnChildProgress(size_t index, std::optional<Amount> amount);
  /// A `failure` fails the aggregate as soon as every earlier child is done.
  void OnChildDone(size_t index, std::exception_ptr failure);

 private:
  struct Child {
    std::optional<Amount> Progress;
    bool IsDone = false;
    std::exception_ptr Failure;
  };

  bool reportsProgress_;
  std::vector<Child> children_;
};

/// An aggregate whose children are results of the form `R`.
template <class R>
class AggregateOf : public Aggregate {
 public:
  explicit AggregateOf(bool cancelable = false) : Aggregate(cancelable, !std::same_as<R, AsyncResult<>>) {}

  static std::shared_ptr<AggregateOf> Create(const std::vector<std::shared_ptr<R>>& children, bool cancelable = false) {
    auto aggregate = std::make_shared<AggregateOf>(cancelable);
    aggregate->AddAsyncResult(children);
    return aggregate;
  }

  void AddAsyncResult(const std::vector<std::shared_ptr<R>>& children) {
    for (const auto& child : children) AddAsyncResult(child);
  }

  void AddAsyncResult(const std::shared_ptr<R>& child) {
    if (!child) throw ArgumentNullError("child");
    const auto self = SharedFrom(this);
    if constexpr (std::same_as<R, AsyncResult<>>) {
      child->Callbackable().OnCallback([self, index = AddChild(AmountOf(0.0f))](R&) {
        self->OnChildProgress(index, AmountOf(1.0f));
        self->OnChildDone(index, nullptr);
      });
    } else {
      const size_t index = AddChild(AmountOf(child->Progress()));
      child->Callbackable().OnProgressCallback(
          [self, index](const auto& progress) { self->OnChildProgress(index, AmountOf(progress)); });
      child->Callbackable().OnCallback([self, index](R& done) {
        self->OnChildDone(index, std::same_as<R, ProgressResult<float>> ? nullptr : done.Exception());
      });
    }
  }
};

}  // namespace detail

/// Stands for several results. Its progress is the share of them that are done, which it tells nobody: those who want
/// it read it. It succeeds however they end.
using MulAsyncResult = detail::AggregateOf<AsyncResult<>>;

/// Stands for several progress results. Over `float` its progress is their mean, and it succeeds however they end.
/// Over an `IMulProgress` (or a `shared_ptr` to one) it weighs them by their totals, and fails when one of them does.
template <class TProgress = float>
using MulProgressResult = detail::AggregateOf<ProgressResult<TProgress>>;

}  // namespace pulselane
