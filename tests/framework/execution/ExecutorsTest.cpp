/*
 * Checks how work and routines reach the main thread, how their results, failures and
 * cancellations travel back, and what happens once the executors are destroyed. Work submitted on
 * the main thread runs at once, while work from another thread is queued and waits for a drain,
 * which by default comes with a fixed step. The tests therefore submit through OnAnotherThread or
 * RunAsync and then step the app by hand. The small routines at the top are shared, and their
 * counters and Journal entries show how far each one got.
 */
#include <limits>
#include <optional>

#include <gmock/gmock.h>

#include "engine/host/Clock.h"
#include "engine/scene/Scene.h"
#include "framework/execution/Executors.h"
#include "framework/execution/InterceptableEnumerator.h"
#include "framework/execution/MainThreadExecutor.h"
#include "tests/support/HeadlessApp.h"
#include "tests/support/Results.h"

namespace pulselane {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

// Counts before it compares, so a limit of 0 still adds one and then ends without yielding, and a
// limit of 2 ends in the second step. The counter belongs to the caller and must outlive the
// routine; several routines may share one.
Routine Count(int* steps, int limit = 1'000'000) {
  while (++*steps < limit) co_yield NextFrame;
}

// Yields first, so the error comes one frame after the start and not out of the call that starts
// the routine.
Routine Fail() {
  co_yield NextFrame;
  throw IoError("lost");
}

// Reaches the note only if the nested routine ends normally; an error in it ends this routine too.
Routine Around(Routine nested, Journal* journal) {
  co_yield nested;
  journal->Note("after");
}

Routine Report(std::shared_ptr<IProgressPromise<float, int>> promise) {
  co_yield NextFrame;
  promise->UpdateProgress(0.5f);
  promise->SetResult(7);
}

// A fixed step is 20 ms long, so 21 ms from a fresh start is enough for one, and with it for one
// drain of the queue.
void StepOneFixedStep(HeadlessApp& app) { app.Step(1, 0.021); }

TEST(Executors, WorkFromOtherThreadsWaitsForTheNextDrain) {
  HeadlessApp app;
  Scene::Get().Unload();
  Journal journal;
  OnAnotherThread([&] {
    // Nobody waits for this task, so its error ends up as a warning in the log, and the task
    // queued behind it still runs.
    Executors::RunOnMainThread([] { throw IoError("lost"); });
    Executors::RunOnMainThread(journal.Noting("queued"), false);
    EXPECT_THROW(Executors::WaitWhile([] { return true; }), NotSupportedError);
  });
  Executors::RunOnMainThread([&] { journal.Note("at once"); });
  // One millisecond does not complete a fixed step, so the queue stays as it is; the entry present
  // was made by the direct call on the main thread.
  app.Step(1, 0.001);
  EXPECT_THAT(journal.Entries(), ElementsAre("at once"));

  // Moves the drain to the ordinary frame update, so that the next step of 1 ms is enough to empty
  // the queue.
  Executors::SetUseFixedUpdate(false);
  app.Step(1, 0.001);
  EXPECT_THAT(journal.Entries(), ElementsAre("at once", "queued"));
  EXPECT_THAT(app.Log.Warnings(), ElementsAre(HasSubstr("Task execution exception! error:IoError: lost")));
}

TEST(Executors, AWaitingWorkerReceivesTheValueOrTheFailure) {
  HeadlessApp app;
  int steps = 0;
  // Passes IsMainThread itself as the work: the worker waits, and gets back true because the call
  // was made on the main thread.
  const auto value = Executors::RunAsync([] { return Executors::RunOnMainThread(Executors::IsMainThread); });
  // The final true makes the worker wait, so the error is thrown again in the worker and fails its
  // result. It is not logged as well, which the check for no warnings confirms.
  const auto failure = Executors::RunAsync([] { Executors::RunOnMainThread([] { throw IoError("lost"); }, true); });
  const auto handle = Executors::RunAsync([&] { return Executors::RunOnCoroutineReturn(Count(&steps)); });
  ASSERT_TRUE(app.StepUntil([&] { return value->IsDone() && failure->IsDone() && handle->IsDone(); }));

  EXPECT_TRUE(value->Result());
  EXPECT_TRUE(FailedWith<IoError>(*failure));
  EXPECT_THAT(app.Log.Warnings(), testing::IsEmpty());

  const int stepsAtStop = steps;
  // The stop is queued like other work and takes effect in the next drain, before the routine gets
  // another step, so the count stays where it was.
  OnAnotherThread([&] { Executors::StopCoroutine(handle->Result()); });
  StepOneFixedStep(app);
  EXPECT_EQ(steps, stepsAtStop);
}

TEST(Executors, ALongBatchIsReported) {
  HeadlessApp app;
  app.Step();
  auto& host = static_cast<HeadlessHost&>(app->GetHost());
  // The task moves the clock itself instead of sleeping. The batch then measures 200.5 ms, which
  // the message gives as 200.
  OnAnotherThread([&] { Executors::RunOnMainThread([&] { host.Advance(0.2005); }); });
  StepOneFixedStep(app);
  EXPECT_EQ(app.Log.Count("too long.these tasks take 200 milliseconds."), 1);
}

TEST(Executors, PoolWorkTakesThePromiseThatItAsksFor) {
  HeadlessApp app;
  // The parameter type of the callable selects the promise, and with it the type of the result:
  // IPromise<int> gives an int.
  const auto set = Executors::RunAsync([](std::shared_ptr<IPromise<int>> promise) { promise->SetResult(5); });
  const auto open =
      Executors::RunAsync([](const std::shared_ptr<IProgressPromise<float>>& p) { p->UpdateProgress(1); });
  const auto plain = Executors::RunAsync([](auto promise) { promise->SetResult(std::string("any")); });
  EXPECT_EQ(set->Synchronized().WaitForResult(), 5);
  EXPECT_FALSE(open->Synchronized().WaitForResult().HasValue());
  EXPECT_EQ(open->Progress(), 1);
  static_assert(std::same_as<decltype(plain), const std::shared_ptr<IPromise<>>>,
                "a generic lambda gets the plain form");
  EXPECT_EQ(plain->Synchronized().WaitForResult().As<std::string>(), "any");
}

Routine CountFor(int* steps, std::shared_ptr<IPromise<>> promise) {
  ++*steps;
  co_yield NextFrame;
  promise->SetResult();
}

// Stopping a routine that is still queued takes it off the queue, and one that has started stops in the next drain.
TEST(MainThreadExecutor, TakesRoutinesAndStopsFromAnyThreadAndHidesFromTheScene) {
  HeadlessApp app;
  app.Step();
  int unstarted = 0, started = 0, generic = 0;
  const Routine neverRuns = Count(&unstarted);
  const Routine stopsLater = Count(&started);
  OnAnotherThread([&] {
    Executors::MainThreadExecutor::Execute(neverRuns);
    Executors::MainThreadExecutor::Execute(stopsLater);
    // The routine is still in the queue here, so it is taken out and never gets its first step.
    // The other one was handed over the same way but starts in the drain, which brings its count
    // to 1.
    Executors::MainThreadExecutor::Stop(neverRuns);
  });
  StepOneFixedStep(app);
  EXPECT_EQ(unstarted, 0);
  EXPECT_EQ(started, 1);
  OnAnotherThread([&] { Executors::MainThreadExecutor::Stop(stopsLater); });
  StepOneFixedStep(app);
  StepOneFixedStep(app);
  EXPECT_EQ(started, 1);

  const auto result = Executors::RunOnCoroutine([&](auto promise) { return CountFor(&generic, promise); });
  app.Step(2);
  EXPECT_TRUE(result->IsDone() && generic == 1);

  // The executor has just done its work, yet neither a search by name nor one by component finds
  // it.
  EXPECT_FALSE(Scene::Get().Find("MainThreadExecutor"));
  EXPECT_FALSE(Scene::Get().FindComponent<Executors::MainThreadExecutor>());
}

// A drain stops before it runs, whatever the order in which another thread queued the two.
TEST(MainThreadExecutor, ADrainStopsBeforeItRunsWhatWasQueuedWithTheStop) {
  HeadlessApp app;
  app.Step();
  int steps = 0;
  const RoutineHandle running = Executors::RunOnCoroutineReturn(Count(&steps));
  // Starts empty so that a task that never ran can be told from one that ran too early and saw the
  // routine still running.
  std::optional<bool> stoppedFirst;
  OnAnotherThread([&] {
    // Queued ahead of the stop, yet it finds the routine already stopped.
    Executors::MainThreadExecutor::Execute([&] { stoppedFirst = !running->IsRunning(); });
    Executors::MainThreadExecutor::Stop(running);
  });
  StepOneFixedStep(app);
  EXPECT_EQ(stoppedFirst, true);
}

// Work goes to the main thread through the queue alone, so a thread that hands work over holds nothing that the main
// thread, or its own next call, could wait for.
TEST(MainThreadExecutor, WorkHandedOverIsQueuedOrItsPromiseFails) {
  HeadlessApp app;
  Journal journal;
  OnAnotherThread([&] {
    Executors::MainThreadExecutor::Execute(journal.Noting("handed"), std::make_shared<AsyncResult<>>());
    Executors::RunOnMainThread(journal.Noting("posted"));
  });
  const auto waited = Executors::RunAsync([&] {
    Executors::MainThreadExecutor::Execute(journal.Noting("from the pool"));
    // Waits for the main thread, so when the pool task is done, what was queued before this call
    // has run as well.
    Executors::RunOnMainThread(journal.Noting("waited for"), true);
  });
  ASSERT_TRUE(app.StepUntil([&] { return waited->IsDone(); }));
  EXPECT_FALSE(waited->Exception());
  EXPECT_THAT(journal.Entries(), ElementsAre("handed", "posted", "from the pool", "waited for"));

  // From here on the queue takes nothing more: the work handed over below does not run, and its
  // promise fails with ObjectDisposedError, so that a waiter is not left hanging.
  Executors::Destroy();
  const auto late = std::make_shared<AsyncResult<>>();
  OnAnotherThread([&] { Executors::MainThreadExecutor::Execute(journal.Noting("late"), late); });
  EXPECT_TRUE(FailedWith<ObjectDisposedError>(*late));
  StepOneFixedStep(app);
  EXPECT_THAT(journal.Entries(), testing::Not(testing::Contains(testing::HasSubstr("late"))));
}

TEST(Executors, WorkWithoutAPromiseRunsAllTheSame) {
  HeadlessApp app;
  Journal journal;
  int steps = 0;
  // A null promise means that nobody wants the outcome; the work has to run regardless.
  const std::shared_ptr<AsyncResult<>> none;
  OnAnotherThread([&] {
    Executors::RunOnMainThread(journal.Noting("queued"), none);
    Executors::RunOnCoroutine(Around(Count(&steps, 2), &journal), nullptr);
  });
  Executors::RunOnMainThread(journal.Noting("at once"), none);
  // With no promise to carry the failure, the error shows up in the log alone.
  Executors::RunOnCoroutine(Fail(), nullptr);
  app.Step(4, 0.021);
  EXPECT_THAT(journal.Entries(), ElementsAre("at once", "queued", "after"));
  EXPECT_THAT(app.Log.Errors(), ElementsAre(HasSubstr("IoError: lost")));
}

TEST(Executors, ARoutineCompletesItsResultAsItEnds) {
  HeadlessApp app;
  Journal journal;
  int steps = 0;
  const auto plain = Executors::RunOnCoroutine(Around(Count(&steps, 2), &journal));
  EXPECT_EQ(steps, 1) << "the nested routine starts in the step that yields it";
  // Only the routine around Count notes "after"; this one ends with the nested error, which is
  // both stored in the result and logged.
  const auto failed = Executors::RunOnCoroutine(Around(Fail(), &journal));
  // With a limit of 0 the routine ends at once without touching its promise. A promise that
  // expects an int is then failed with a message, not completed with a default value.
  const auto valueless = Executors::RunOnCoroutine([&](std::shared_ptr<IPromise<int>>) { return Count(&steps, 0); });
  const auto reported = Executors::RunOnCoroutine(Report);
  app.Step();

  EXPECT_TRUE(plain->IsDone() && !plain->Exception());
  EXPECT_TRUE(FailedWith<IoError>(*failed));
  EXPECT_EQ(MessageOf(valueless->Exception()), "No value given the Result");
  EXPECT_EQ(reported->Progress(), 0.5f);
  EXPECT_EQ(reported->Result(), 7);
  EXPECT_THAT(journal.Entries(), ElementsAre("after"));
  EXPECT_THAT(app.Log.Errors(), ElementsAre(HasSubstr("IoError: lost")));
}

TEST(Executors, CancellingEndsTheRoutine) {
  HeadlessApp app;
  int steps = 0;
  const auto own = Executors::RunOnCoroutine(Count(&steps));
  const auto given = std::make_shared<AsyncResult<>>(true);
  Executors::RunOnCoroutine(Count(&steps), given);
  // Both routines have run their first step by now, one count each, so the total must stay at 2
  // through the two frames that follow.
  EXPECT_TRUE(own->Cancel() && given->Cancel());
  app.Step(2);
  EXPECT_EQ(steps, 2);
  EXPECT_TRUE(own->IsCancelled());
  EXPECT_FALSE(own->Cancel());
}

TEST(Executors, CancellingFromAWorkerMayOverlapTheStart) {
  HeadlessApp app;
  int steps = 0;
  std::atomic<bool> isThrough = false;
  // Declared after the state it uses, so that it is joined before that state is destroyed.
  const std::jthread worker([&] {
    for (int round = 0; round < 500; ++round) {
      // The routines share one count, which a main thread that steps while this thread waits could drive to a lower
      // limit, ending the routines before they are cancelled.
      const auto result = Executors::RunOnCoroutine(Count(&steps, std::numeric_limits<int>::max()));
      std::this_thread::yield();
      EXPECT_TRUE(result->Cancel() && result->IsCancelled());
    }
    isThrough = true;
  });
  while (!isThrough) StepOneFixedStep(app);
  // The last cancellation may have come after the final drain of the loop; one more step lets it
  // take effect before the count is read.
  StepOneFixedStep(app);

  const int stepsAtEnd = steps;
  app.Step(2);
  EXPECT_EQ(steps, stepsAtEnd);
}

TEST(Executors, QuittingFailsQueuedWorkAndRefusesNewWork) {
  HeadlessApp app;
  int steps = 0;
  std::vector<std::shared_ptr<AsyncResult<>>> results;
  // Submits four kinds of work, two of them with a result. It runs once before Destroy, to fill
  // the queue from another thread, and once after it on the main thread, where the work would
  // otherwise run at once.
  const auto submit = [&] {
    Executors::RunOnMainThread([&] { ++steps; });
    Executors::RunOnMainThread([&] { ++steps; }, results.emplace_back(std::make_shared<AsyncResult<>>()));
    Executors::RunOnCoroutineNoReturn(Count(&steps));
    results.push_back(Executors::RunOnCoroutine(Count(&steps)));
  };
  OnAnotherThread(submit);
  Executors::Destroy();
  submit();
  results.push_back(Executors::RunAsync([&] { ++steps; }));
  // Refused work that returns a value yields that type's default, here 0 and not 1, and a refused
  // routine yields an empty handle. Neither call throws.
  EXPECT_EQ(Executors::RunOnMainThread([] { return 1; }), 0);
  EXPECT_FALSE(Executors::RunOnCoroutineReturn(Count(&steps)));
  StepOneFixedStep(app);
  app.End();

  EXPECT_EQ(steps, 0);
  for (const auto& result : results) EXPECT_TRUE(FailedWith<ObjectDisposedError>(*result));
}

TEST(InterceptableEnumerator, RunsEveryBlockEvenIfOneThrows) {
  HeadlessApp app;
  Journal journal;
  const auto steps = InterceptableEnumerator::Around(Fail());
  steps->RegisterFinallyBlock(journal.Noting("finally"));
  // Throws the error again from inside a catch block. That costs one warning, but the second catch
  // block and the finally block still run, and the routine's result still fails with the original
  // error.
  steps->RegisterCatchBlock([](std::exception_ptr error) { std::rethrow_exception(error); });
  steps->RegisterCatchBlock(journal.Noting("catch"));
  const auto result = Executors::RunOnCoroutine(Routine(steps));
  app.Step();

  // Catch blocks run before finally blocks, although the finally block was registered first.
  EXPECT_THAT(journal.Entries(), ElementsAre("catch", "finally"));
  EXPECT_TRUE(FailedWith<IoError>(*result));
  EXPECT_THAT(app.Log.Warnings(), ElementsAre(HasSubstr("lost")));
}

}  // namespace
}  // namespace pulselane
