/*
 * Runs actions and routines as tasks whose copies share one result, and builds combined and
 * chained tasks from callbacks on those results. A constructor makes the result and hands it to an
 * executor together with the work that completes it. `Join` counts the ends of several tasks in
 * one shared `Tally` and settles the combined result at the last, while `Chain` starts a follow-up
 * when one task ends.
 */
#include "framework/asynchronous/CoroutineTask.h"

#include <mutex>

namespace pulselane {
namespace {

using Options = CoroutineTaskContinuationOptions;

bool IsExecutable(const IAsyncResult<>& ended, Options options) {
  // Cancellation is tested first because a cancelled result can carry an exception too. With
  // `OnCompleted | OnFaulted`, which is 5, a fault gives 5 & 4 = 4 and the continuation runs,
  // while a cancellation gives 5 & 2 = 0 and it does not.
  const Options ending = ended.IsCancelled() ? Options::OnCanceled
                         : ended.Exception() ? Options::OnFaulted
                                             : Options::OnCompleted;
  return options == Options::None || (int(options) & int(ending)) != 0;
}

std::string Summary(const std::vector<std::exception_ptr>& errors) {
  std::string text = "One or more errors occurred.";
  for (const auto& error : errors) text += " (" + MessageOf(error) + ")";
  return text;
}

/// How the tasks of a `WhenAll` have ended so far.
class Tally {
 public:
  explicit Tally(size_t tasks) : pending_(tasks) {}

  /// True for the last task.
  bool Count(const IAsyncResult<>& ended) {
    const std::lock_guard lock(mutex_);
    anyCancelled_ |= ended.IsCancelled();
    if (ended.Exception()) errors_.push_back(ended.Exception());
    return --pending_ == 0;
  }

  // Call it only after `Count` has returned true: no task is left to write then, so it reads
  // without the lock, and the callbacks it sets off do not run under it.
  void Settle(IPromise<>& all, const std::function<void()>& succeed) const {
    if (anyCancelled_) {
      all.SetCancelled();
    } else if (!errors_.empty()) {
      all.SetException(AggregateError(errors_));
    } else {
      succeed();
    }
  }

 private:
  std::mutex mutex_;
  size_t pending_;
  bool anyCancelled_ = false;
  std::vector<std::exception_ptr> errors_;
};

}  // namespace

// The base is built before the member, so the summary reads the list before it is moved away.
AggregateError::AggregateError(std::vector<std::exception_ptr> innerErrors)
    : Error(Summary(innerErrors)), innerErrors_(std::move(innerErrors)) {}

CoroutineTask<>::CoroutineTask(std::function<void()> action) : result_(std::make_shared<AsyncResult<>>()) {
  RunOnMainThreadFor(
      [action = std::move(action), result = result_] {
        action();
        result->SetResult();
      },
      result_);
}

void CoroutineTask<>::RunOnMainThreadFor(std::function<void()> work, std::shared_ptr<IPromise<>> result) {
  Executors::RunOnMainThread([work = std::move(work), result = std::move(result)] { FailOnError(*result, work); });
}

CoroutineTask<>::CoroutineTask(std::function<void(const Any&)> action, Any state)
    : CoroutineTask([action = std::move(action), state = std::move(state)] { action(state); }) {}

CoroutineTask<>::CoroutineTask(Routine routine) : result_(std::make_shared<AsyncResult<>>(true)) {
  if (!routine) throw ArgumentNullError("routine");
  Executors::RunOnCoroutine(std::move(routine), result_);
}

CoroutineTask<> CoroutineTask<>::Run(std::function<void(const Any&)> action, Any state) {
  return {std::move(action), std::move(state)};
}

CoroutineTask<> CoroutineTask<>::Delay(std::chrono::duration<float> delay) { return Run(RealTimeDelay(delay)); }

CoroutineTask<> CoroutineTask<>::WhenAll(const std::vector<CoroutineTask>& tasks) {
  const auto all = std::make_shared<AsyncResult<>>(true);
  Join(tasks, all, [all] { all->SetResult(); });
  return CoroutineTask(all);
}

void CoroutineTask<>::Join(const std::vector<CoroutineTask>& tasks, std::shared_ptr<IPromise<>> all,
                           std::function<void()> succeed) {
  // With no tasks no callback would ever run, and `all` would stay pending.
  if (tasks.empty()) return succeed();
  // The full count is set before any callback is registered, so tasks that have already ended
  // cannot settle `all` early. A task listed twice counts twice.
  const auto tally = std::make_shared<Tally>(tasks.size());
  for (const CoroutineTask& task : tasks) {
    task.Outcome()->Callbackable().OnCallback([tally, all, succeed](IAsyncResult<>& ended) {
      if (tally->Count(ended)) tally->Settle(*all, succeed);
    });
  }
}

CoroutineTask<> CoroutineTask<>::ContinueWith(Routine continuation, Options options) const {
  return ContinueWith([continuation] { return continuation; }, options);
}

const std::shared_ptr<AsyncResult<>>& CoroutineTask<>::Outcome() const {
  if (!result_) throw NullReferenceError("The CoroutineTask is empty.");
  return result_;
}

void CoroutineTask<>::Chain(Options options, std::shared_ptr<IPromise<>> next,
                            std::function<void(const CoroutineTask&)> run) const {
  // The ended task is rebuilt from the callback's argument; capturing a copy of this one would
  // make the result hold itself through its own callback.
  Outcome()->Callbackable().OnCallback([options, next = std::move(next), run = std::move(run)](IAsyncResult<>& ended) {
    if (!IsExecutable(ended, options)) return next->SetCancelled();
    FailOnError(*next, [&] { run(CoroutineTask(SharedFrom(&ended))); });
  });
}

}  // namespace pulselane
