/*
 * Runs asynchronous and coroutine tasks inside a headless app and compares what their callbacks
 * note with an exact list. The main thread gets its share of the work when a test steps the app,
 * so a test starts a task, steps until the task is done and then reads the journal. Entries ending
 * in "@worker" were noted away from the main thread. Where a test depends on how far a worker has
 * come, a latch holds one side back; the coroutine tests count frames instead.
 */
#include <latch>

#include <gmock/gmock.h>

#include "framework/asynchronous/AsyncTask.h"
#include "framework/asynchronous/CoroutineTask.h"
#include "tests/support/HeadlessApp.h"
#include "tests/support/Results.h"

namespace pulselane {
namespace {

using testing::ElementsAre;
using Options = CoroutineTaskContinuationOptions;
using IntPromise = std::shared_ptr<IPromise<int>>;

// Registers a note for both threads at every stage, the worker's first. The journals below still
// show the main thread's entry ahead of the worker's, so that order comes from the task and not
// from the order of registration.
void NoteEveryStage(auto& task, Journal& journal) {
  for (const bool onMainThread : {false, true}) {
    task.OnPreExecute(journal.Noting("pre"), onMainThread)
        .OnPostExecute(journal.Noting("post"), onMainThread)
        .OnError(journal.Noting("error"), onMainThread)
        .OnFinish(journal.Noting("finish"), onMainThread);
  }
}

// Has no end of its own, so whatever runs it has to stop it. The counter belongs to the caller and
// must outlive the routine, which writes to it once per frame.
Routine Forever(int* steps) {
  while (true) {
    ++*steps;
    co_yield NextFrame;
  }
}

enum class Ending { Value, Failure, Cancellation };

// Lets the given number of frames pass and then settles the promise in one of three ways. A value
// is the frame count itself, so a result of 2 also tells which routine it came from. With 0 frames
// the promise would be settled without a yield.
Routine EndAfter(int frames, Ending ending, IntPromise promise) {
  for (int frame = 0; frame < frames; ++frame) co_yield NextFrame;
  if (ending == Ending::Value) promise->SetResult(frames);
  if (ending == Ending::Failure) promise->SetException(IoError("lost"));
  if (ending == Ending::Cancellation) promise->Cancel();
}

CoroutineTask<int> TaskEndingAfter(int frames, Ending ending = Ending::Value) {
  // The lambda copies both arguments, because the routine may start and go on after this function
  // has returned.
  return CoroutineTask<>::Run([=](IntPromise promise) { return EndAfter(frames, ending, promise); });
}

// Follows a successful run through its stages. The listener on the result is heard before the post
// stage, and no error entry appears although error callbacks are registered for both threads.
TEST(AsyncTask, RunsItsStagesInOrderAndOnlyOnce) {
  HeadlessApp app;
  Journal journal;
  const auto task = std::make_shared<AsyncTask<int>>([&] {
    journal.Note("body");
    return 7;
  });
  NoteEveryStage(*task, journal);
  task->Callbackable().OnCallback([&](auto& result) { journal.Note(result.Result() == 7 ? "outcome" : "none"); });
  // The finish callbacks still see a task that is not done. Code that waits for IsDone can
  // therefore rely on them having run, which the journal check below needs.
  task->OnFinish([&] { EXPECT_FALSE(task->IsDone()); });
  task->OnPostExecute([](int value) { EXPECT_EQ(value, 7); });

  // The second call finds the task running and the one after the wait finds it done. Both leave a
  // line in the log, counted at the end, and neither adds a second round of entries to the
  // journal.
  task->Start().Start();
  ASSERT_TRUE(app.StepUntil([&] { return task->IsDone(); }));
  task->Start();

  EXPECT_THAT(journal.Entries(), ElementsAre("pre", "pre@worker", "body@worker", "outcome@worker", "post",
                                             "post@worker", "finish", "finish@worker"));
  EXPECT_EQ(app.Log.Count("The task is running!"), 1);
  EXPECT_EQ(app.Log.Count("The task has been done!"), 1);
}

TEST(AsyncTask, EveryViewOfATaskIsDoneOnlyAfterItsFinishCallbacks) {
  HeadlessApp app;
  // The lambda is generic, so its return type is spelled out: without it the compiler would have
  // to instantiate the body just to learn whether a constructor accepts the lambda.
  const auto task = std::make_shared<ProgressTask<float, int>>([](auto promise) -> void { promise->SetResult(7); });
  const IAsyncResult<>& plain = *task;
  const IAsyncResult<int>& typed = *task;
  const IProgressResult<float>& progress = *task;
  // Asks the same object through three of its interfaces and through the task itself, so an
  // interface that answered from a state of its own would show up as a differing entry.
  const auto views = [&] { return std::vector{plain.IsDone(), typed.IsDone(), progress.IsDone(), task->IsDone()}; };
  std::vector<std::vector<bool>> seen;
  task->Callbackable().OnCallback([&](auto&) { seen.push_back(views()); });
  // Both callbacks run on a worker and write to the same vector as the result's listener. The
  // vector is read after the task is done, when all three have returned.
  task->OnPostExecute([&](int) { seen.push_back(views()); }, false)
      .OnFinish([&] { seen.push_back(views()); }, false)
      .Start();
  ASSERT_TRUE(app.StepUntil([&] { return task->IsDone(); }));

  const std::vector running(4, false);
  EXPECT_THAT(seen, ElementsAre(running, running, running));
  EXPECT_EQ(views(), std::vector(4, true));
  EXPECT_EQ(typed.Result(), 7);
}

// The body throws instead of using its promise, and the exception becomes the task's failure.
// Cancel answers false here and does not change the outcome: the body is still noted and the task
// ends with the IoError.
TEST(AsyncTask, AFailureOnTheMainThreadLeadsToTheErrorStage) {
  HeadlessApp app;
  Journal journal;
  const auto body = [&](IntPromise) {
    journal.Note("body");
    throw IoError("lost");
  };
  const auto task = std::make_shared<AsyncTask<int>>(body, true, true);
  NoteEveryStage(*task, journal);
  // This callback throws in its turn. The new exception does not replace the task's failure; it
  // ends up as a warning in the log that carries both texts, "cannot show lost".
  task->OnError([](std::exception_ptr error) { throw Error("cannot show " + MessageOf(error)); });
  EXPECT_FALSE(task->Start(1).Cancel());
  ASSERT_TRUE(app.StepUntil([&] { return task->IsDone(); }));

  // The entry "error@worker" is absent although it was asked for: the throwing callback cuts the
  // error stage short. The finish stage still runs on both threads.
  EXPECT_THAT(journal.Entries(), ElementsAre("pre", "pre@worker", "body", "error", "finish", "finish@worker"));
  EXPECT_TRUE(FailedWith<IoError>(*task));
  EXPECT_THAT(app.Log.Warnings(), ElementsAre(testing::HasSubstr("cannot show lost")));
}

// Both tasks share the journal and the step counter. The expected list holds a single round of
// entries, so the task cancelled before its start must add none, and a step taken by its routine
// would spoil the count.
TEST(AsyncTask, CancellingStopsItsRoutineOrKeepsItFromStarting) {
  HeadlessApp app;
  Journal journal;
  int steps = 0;
  const auto unstarted = std::make_shared<AsyncTask<>>(Forever(&steps), true);
  NoteEveryStage(*unstarted, journal);
  EXPECT_TRUE(unstarted->Cancel());
  // Starting after the cancellation is allowed and finds the task already done, without a frame in
  // between.
  EXPECT_TRUE(unstarted->Start().IsDone());

  const auto task = std::make_shared<AsyncTask<>>(Forever(&steps), true);
  NoteEveryStage(*task, journal);
  task->Start();
  // Waits until the routine has taken a step, so that the cancellation meets a routine under way
  // and not one that has yet to begin.
  ASSERT_TRUE(app.StepUntil([&] { return steps > 0; }));
  // Stepping until the task is done would give a surviving routine further frames, and then the
  // counter would pass this value.
  const int stepsAtCancel = steps;
  EXPECT_TRUE(task->Cancel());
  ASSERT_TRUE(app.StepUntil([&] { return task->IsDone(); }));

  EXPECT_EQ(steps, stepsAtCancel);
  EXPECT_THAT(journal.Entries(), ElementsAre("pre", "pre@worker", "error", "error@worker", "finish", "finish@worker"));
}

TEST(AsyncTask, CancellingARunningPromiseTaskEndsItThroughItsErrorCallbacks) {
  HeadlessApp app;
  Journal journal;
  std::latch waiting(1);
  // The body returns without settling its promise, so the task stays open until the cancellation
  // ends it. The latch tells the test that the body has been entered.
  const auto task = std::make_shared<AsyncTask<int>>([&](IntPromise) { waiting.count_down(); }, false, true);
  task->OnError(
          [&](std::exception_ptr error) {
            // The callback receives a bare exception pointer, so it is wrapped in a finished
            // result to let the same helper examine it.
            journal.Note(FailedWith<OperationCanceledError>(ImmutableAsyncResult<>(error)) ? "cancelled" : "failed");
          },
          false)
      .OnFinish(journal.Noting("finish"), false)
      .Start();
  // Blocks the main thread without stepping the app. This works because the body and the callbacks
  // are all set to run on a worker; a body on the main thread would never get to release the
  // latch.
  waiting.wait();
  EXPECT_TRUE(task->Cancel());
  EXPECT_TRUE(task->IsCancelled());
  ASSERT_TRUE(app.StepUntil([&] { return task->IsDone(); }));
  EXPECT_THAT(journal.Entries(), ElementsAre("cancelled@worker", "finish@worker"));
}

// Passes an empty routine or function to the constructors, which must refuse it at once and not
// when the task starts. The message depends on the constructor, so each case carries its own.
TEST(AsyncTask, NeedsABody) {
  using FloatPromise = std::shared_ptr<IProgressPromise<float, int>>;
  const struct {
    std::function<void()> make;
    const char* message;
  } cases[] = {
      {[] { AsyncTask<>{Routine()}; }, "The argument 'task' is missing."},
      {[] {
         AsyncTask<>{std::function<void()>(), true};
       },
       "The argument 'task' is missing."},
      {[] { AsyncTask<int>{std::function<int()>()}; }, "An argument is missing."},
      {[] {
         AsyncTask<int>{std::function<void(IntPromise)>(), false, true};
       },
       "An argument is missing."},
      {[] { ProgressTask<float>{Routine()}; }, "An argument is missing."},
      {[] { ProgressTask<float, int>{std::function<Routine(FloatPromise)>()}; }, "An argument is missing."},
  };
  for (const auto& [make, message] : cases) {
    try {
      make();
      // Reached if the constructor accepts the empty body. Another type of exception is not caught
      // below and fails the test as well.
      ADD_FAILURE() << "made a task without a body";
    } catch (const ArgumentNullError& error) {
      EXPECT_STREQ(error.what(), message);
    }
  }
}

// Only the body runs on the main thread: the worker completes the result, so the result's callbacks run there.
TEST(AsyncTask, OnTheMainThreadOnlyTheBodyRunsThere) {
  HeadlessApp app;
  Journal journal;
  const auto action = std::make_shared<AsyncTask<>>([&] { journal.Note("action"); }, true);
  const auto function = std::make_shared<AsyncTask<int>>(
      [&] {
        journal.Note("function");
        return 3;
      },
      true);
  action->Callbackable().OnCallback(journal.Noting("action done"));
  function->Callbackable().OnCallback(journal.Noting("function done"));
  // The second task starts after the first is done, which fixes the order of the entries between
  // the two.
  action->Start();
  ASSERT_TRUE(app.StepUntil([&] { return action->IsDone(); }));
  function->Start();
  ASSERT_TRUE(app.StepUntil([&] { return function->IsDone(); }));

  EXPECT_THAT(journal.Entries(), ElementsAre("action", "action done@worker", "function", "function done@worker"));
  EXPECT_EQ(function->Result(), 3);
}

TEST(ProgressTask, TheMainThreadPollsAndTheWorkerHearsEachUpdate) {
  HeadlessApp app;
  // The first latch keeps the main thread from polling before both updates are made, and the
  // second keeps the body from ending before the two frames have passed.
  std::latch reported(1), mayEnd(1);
  std::vector<float> polled, heard;
  const auto task = std::make_shared<ProgressTask<float, std::string>>([&](auto promise) -> void {
    promise->UpdateProgress(0.25f);
    promise->UpdateProgress(0.5f);
    reported.count_down();
    mayEnd.wait();
    promise->SetResult("text");
    // Comes after the result is set, so neither list may contain a 1.
    promise->UpdateProgress(1);
  });
  task->OnProgressUpdate([&](float progress) { polled.push_back(progress); })
      .OnProgressUpdate([&](float progress) { heard.push_back(progress); }, false)
      .Start();
  reported.wait();
  app.Step(2);
  // The body must be released before the wait below, which blocks the main thread until the result
  // is there. The task itself may need further frames to finish its stages.
  mayEnd.count_down();
  EXPECT_EQ(task->Synchronized().WaitForResult(), "text");
  ASSERT_TRUE(app.StepUntil([&] { return task->IsDone(); }));

  // The 0 is polled before the worker has reported, and the two frames then read 0.5 each. The
  // 0.25 lies between two polls and is missed, while the worker's callback hears it.
  EXPECT_THAT(polled, ElementsAre(0, 0.5f, 0.5f));
  EXPECT_THAT(heard, ElementsAre(0.25f, 0.5f));
}

// The task's own listener comes first, so a listener that reports anew is heard after the value that it heard.
TEST(ProgressTask, WorkerCallbacksHearEachReportedValueInOrder) {
  HeadlessApp app;
  const auto task = std::make_shared<ProgressTask<int>>([](auto promise) -> void {
    promise->UpdateProgress(1);
    promise->SetResult();
  });
  task->Callbackable().OnProgressCallback([&](int progress) {
    // Reports 2 from within the call that delivers 1. The condition stops the listener from
    // answering its own report again.
    if (progress == 1) task->UpdateProgress(2);
  });
  std::vector<int> heard;
  task->OnProgressUpdate([&](int progress) { heard.push_back(progress); }, false).Start();
  ASSERT_TRUE(app.StepUntil([&] { return task->IsDone(); }));
  EXPECT_THAT(heard, ElementsAre(1, 2));
}

// Leaves tasks behind in different kinds of waiting and ends the app under them. Each task kept in
// the list must then be done and failed with ObjectDisposedError, whatever it was waiting for.
TEST(AsyncTask, QuittingEndsTasksInEveryStateOfWaiting) {
  HeadlessApp app;
  int steps = 0;
  std::vector<std::shared_ptr<AsyncTask<>>> tasks;
  for (int copy = 0; copy < 10; ++copy) {
    // Three ways to be unfinished: a routine suspended between frames, a body that has returned
    // with its promise unsettled, and a body asleep on its thread.
    tasks.push_back(std::make_shared<AsyncTask<>>(Forever(&steps)));
    tasks.push_back(std::make_shared<AsyncTask<>>([](std::shared_ptr<IPromise<>>) {}));
    tasks.push_back(std::make_shared<AsyncTask<>>([] { Executors::Sleep(std::chrono::hours(1)); }));
  }
  // The callback holds a reference to the very task that stores it, so the task lives at least as
  // long as it keeps this callback.
  for (const auto& task : tasks) task->OnFinish([task] {}).Start();
  std::make_shared<AsyncTask<>>([] { ADD_FAILURE(); })->Start(3'600'000);
  ASSERT_TRUE(app.StepUntil([&] { return steps > 0; }));
  // Started on the main thread with no frame stepped afterwards, so its body is still due when the
  // app ends and must not run.
  tasks.emplace_back(std::make_shared<AsyncTask<>>([] { ADD_FAILURE(); }, true))->Start();

  app.End();
  for (const auto& task : tasks) EXPECT_TRUE(task->IsDone() && FailedWith<ObjectDisposedError>(*task));
}

// Tries each set of options against the three endings, twelve combinations in all. A continuation
// that does not apply is cancelled and not left pending, so whoever waits for it still sees an
// end.
TEST(CoroutineTask, OptionsChooseTheEndingsThatItContinuesAfter) {
  const struct {
    Options options;
    bool afterValue, afterFailure, afterCancellation;
  } cases[] = {{Options::None, true, true, true},
               {Options::OnCompleted, true, false, false},
               {Options::OnCanceled, false, false, true},
               {Options::OnCompleted | Options::OnFaulted, true, true, false}};
  HeadlessApp app;
  for (const auto& [options, afterValue, afterFailure, afterCancellation] : cases) {
    for (const auto& [ending, expected] : {std::pair(Ending::Value, afterValue),
                                           {Ending::Failure, afterFailure},
                                           {Ending::Cancellation, afterCancellation}}) {
      bool ran = false;
      const auto next = TaskEndingAfter(1, ending).ContinueWith([&] { ran = true; }, options);
      // One frame is enough for both tasks: the first ends in it and the continuation follows
      // within the same frame.
      app.Step();
      EXPECT_EQ(ran, expected) << int(options) << " after " << int(ending);
      EXPECT_EQ(next.IsCompleted(), expected);
      EXPECT_EQ(next.IsCancelled(), !expected);
    }
  }
}

TEST(CoroutineTask, ContinuationsGiveValuesRunRoutinesAndFail) {
  HeadlessApp app;
  const auto first = CoroutineTask<>::Run([] { return 3; });
  // The first task has already ended, so the continuation runs at once and its result can be read
  // without a step. It receives the same task and not merely one with an equal value.
  EXPECT_TRUE(first.ContinueWith([&](const CoroutineTask<>& ended) { return ended == first; }).Result());
  EXPECT_TRUE(first.ContinueWith([] { throw IoError("lost"); }).IsFaulted());

  const auto last =
      first.ContinueWith(RealTimeDelay(std::chrono::seconds(1))).ContinueWith([](CoroutineTask<>, IntPromise next) {
        return EndAfter(2, Ending::Value, next);
      });
  // The delay uses up this second. The routine behind it needs two frames more, and its value 2 is
  // that number of frames.
  app.StepSeconds(1);
  EXPECT_FALSE(last.IsDone());
  app.Step(2);
  EXPECT_EQ(last.Result(), 2);
  // An empty routine throws from the call itself and does not give back a failed task.
  EXPECT_THROW(CoroutineTask<>::Run(Routine()), ArgumentNullError);
}

// Once the application is quitting an action never runs and its task stays pending, as work handed to the main thread
// without a promise does; a routine's task fails.
TEST(CoroutineTask, AfterQuittingAnActionNeverRunsAndARoutineFails) {
  HeadlessApp app;
  // Quits the executors while the app can still be stepped, so the frame below would run any
  // action that had been queued after all.
  Executors::Destroy();
  bool ran = false;
  const CoroutineTask<> action([&] { ran = true; });
  const auto function = CoroutineTask<>::Run([&] {
    ran = true;
    return 1;
  });
  const CoroutineTask<> routine(RealTimeDelay(std::chrono::seconds(1)));
  app.Step();
  EXPECT_FALSE(ran || action.IsDone() || function.IsDone());
  EXPECT_TRUE(routine.IsFaulted());
}

TEST(CoroutineTask, WhenAllKeepsTheOrderAndLetsCancellationOutweighFailure) {
  HeadlessApp app;
  const auto failing = TaskEndingAfter(1, Ending::Failure);
  // The values equal the frame counts, so the tasks end in the order 1, 2, 3 but must be listed as
  // given: 3, 1, 2.
  const auto values = CoroutineTask<>::WhenAll(std::vector{TaskEndingAfter(3), TaskEndingAfter(1), TaskEndingAfter(2)});
  const auto faulted = CoroutineTask<>::WhenAll({failing, CoroutineTask<>::Delay(40)});
  // The failure comes in frame 1 and the cancellation in frame 2. The combined task waits for both
  // and then counts as cancelled, although the failure came first.
  const auto cancelled = CoroutineTask<>::WhenAll({failing, TaskEndingAfter(2, Ending::Cancellation)});
  app.Step(2);
  // The failing task ended two frames ago in neither sense of finishing the group: its companion,
  // the delay, is still running, so the combined task may not report the failure yet.
  EXPECT_FALSE(values.IsDone() || faulted.IsDone());
  app.Step();

  EXPECT_THAT(values.Result(), ElementsAre(3, 1, 2));
  EXPECT_TRUE(cancelled.IsCancelled());
  ASSERT_TRUE(faulted.IsFaulted());
  // The failure arrives inside an AggregateError, whose inner list holds the same exception
  // pointer that the failing task gives.
  EXPECT_THAT([&] { std::rethrow_exception(faulted.Exception()); },
              testing::Throws<AggregateError>(
                  testing::Property(&AggregateError::InnerErrors, ElementsAre(failing.Exception()))));
  EXPECT_TRUE(CoroutineTask<>::WhenAll({}).IsCompleted());
}

TEST(CoroutineTask, WhenAnyGivesTheFirstToEndEvenIfItFailed) {
  HeadlessApp app;
  const auto failing = TaskEndingAfter(1, Ending::Failure);
  // The failing task stands second but ends first, after one frame against two, so the answer
  // cannot come from the order of the list.
  const auto any = CoroutineTask<>::WhenAny(std::vector{TaskEndingAfter(2), failing});
  app.Step(2);
  EXPECT_TRUE(any.IsCompleted());
  // The result is the ended task itself. Its failure stays inside it, which is why the outer task
  // counts as completed. With no tasks there can be no first one, and the outer task fails
  // instead.
  EXPECT_TRUE(any.Result() == failing);
  EXPECT_THROW(std::rethrow_exception(CoroutineTask<>::WhenAny({}).Exception()), ArgumentError);
}

}  // namespace
}  // namespace pulselane
