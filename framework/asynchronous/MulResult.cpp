#include "framework/asynchronous/MulResult.h"

#include <algorithm>

#include "framework/core/GameLoop.h"
#include "framework/services/scene/GameObjectExtension.h"

namespace pulselane::detail {

std::optional<Aggregate::Amount> Aggregate::AmountOf(const std::shared_ptr<const IMulProgress>& progress) {
  if (!progress) return std::nullopt;
  return AmountOf(*progress);
}

size_t Aggregate::AddChild(std::optional<Amount> amount) {
  children_.push_back({amount});
  return children_.size() - 1;
}

void Aggregate::OnChildProgress(size_t index, std::optional<Amount> amount) {
  children_[index].Progress = amount;
  Amount sum{0, 0};
  for (const Child& child : children_) {
    // A download that has not yet heard its size reports a total of 0. Counting it would show a batch as complete as
    // soon as its other files are, before this one has begun.
    if (!child.Progress || (child.Progress->Total <= 0 && !child.IsDone)) return;
    sum.Current += child.Progress->Current;
    sum.Total += child.Progress->Total;
  }
  const float progress = sum.Total > 0 ? sum.Current / sum.Total : 0;
  if (reportsProgress_) {
    UpdateProgress(progress);
  } else {
    SetProgress(progress);
  }
}

void Aggregate::OnChildDone(size_t index, std::exception_ptr failure) {
  children_[index].IsDone = true;
  children_[index].Failure = std::move(failure);

  const auto decider =
      std::ranges::find_if(children_, [](const Child& child) { return !child.IsDone || child.Failure; });
  const bool allSucceeded = decider == children_.end();
  if (!allSucceeded && !decider->IsDone) return;
  GameObjectExtension::Delay(GameLoop::Ins(),
                             [self = SharedFrom(this), error = allSucceeded ? nullptr : decider->Failure] {
                               if (error) return self->SetException(error);
                               self->SetResult();
                             });
}

}  // namespace pulselane::detail
