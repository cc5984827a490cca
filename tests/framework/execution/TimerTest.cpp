/*
 * Tests the frame-driven Timer and two scheduled executors, one served by the app's frames and one
 * by a thread. Timer and the coroutine executor move only when the app is stepped, so their tests
 * give exact times and compare exact sequences. The thread executor runs in real time, so its
 * tests wait with StepUntil, latches or results. An executor must be started before it accepts
 * work, and a plain number given as a span counts milliseconds.
 */
#include <latch>

#include <gmock/gmock.h>

#include "base/Debug.h"
#include "engine/host/Clock.h"
#include "engine/scene/Scene.h"
#include "framework/execution/Timer.h"
#include "framework/execution/TimerExecutor.h"
#include "tests/support/HeadlessApp.h"
#include "tests/support/Results.h"

namespace pulselane {
namespace {

using namespace std::chrono_literals;
using testing::ElementsAre;
using testing::HasSubstr;

TEST(Timer, PausedTimeDoesNotCount) {
  HeadlessApp app;
  int fired = 0;
  const auto timer = Timer::Register(2, [&] { ++fired; });
  // Two steps make 0.5 s of 2 s, a ratio of 0.25. The 3 s spent paused add nothing, and five more
  // steps bring the total to 1.75 s, leaving 0.25 s. Quarters are exact in binary, so the floats
  // can be compared directly.
  app.Step(2, 0.25);
  timer->Pause();
  app.Step(12, 0.25);
  EXPECT_EQ(timer->GetRatioComplete(), 0.25f);
  timer->Resume();
  app.Step(5, 0.25);
  EXPECT_EQ(fired, 0);
  EXPECT_EQ(timer->GetTimeRemaining(), 0.25f);
  app.Step(4, 0.25);
  EXPECT_EQ(fired, 1);
  EXPECT_TRUE(timer->IsCompleted());
}

TEST(Timer, ALoopReportsItsFullDurationThenFiresAndStartsOver) {
  HeadlessApp app;
  std::vector<float> heard;
  Timer::Register(
      1, [&] { heard.push_back(-1); }, [&](float elapsed) { heard.push_back(elapsed); }, true);
  // The second step reaches 1.5 s, but the update reports 1, the full duration, and then the timer
  // fires. The extra 0.5 s is dropped: the next round starts from zero and reports 0.75 again.
  app.Step(4, 0.75);
  EXPECT_THAT(heard, ElementsAre(0.75f, 1, -1, 0.75f, 1, -1));
}

TEST(Timer, OnlyRealTimePassesWhileTheGameStandsStill) {
  HeadlessApp app;
  Clock::SetTimeScale(0);
  const auto game = Timer::Register(1, nullptr);
  // The last argument selects real time, which runs on although the time scale is 0.
  const auto real = Timer::Register(1, nullptr, nullptr, false, true);
  app.Step(2, 1);
  EXPECT_FALSE(game->IsDone());
  EXPECT_TRUE(real->IsDone());
}

TEST(Timer, EndsSilentlyWithItsOwnerItsSceneOrACancel) {
  HeadlessApp app;
  const auto mustNotFire = [] { ADD_FAILURE(); };
  Timer::Register(1, mustNotFire);
  Scene::Get().Unload();

  const auto owner = app.Add<Behaviour>();
  const auto owned = Timer::Register(1, mustNotFire, nullptr, false, false, owner);
  DestroyImmediate(owner);
  // Destroying the owner ends the timer without a step of the app in between.
  EXPECT_TRUE(owned->IsDone());
  // The owner is already gone when this timer is registered, and it must not fire either.
  Timer::Register(1, mustNotFire, nullptr, false, false, owner);
  // The step of 2 s passes the duration at once, but the update callback comes before the
  // completion callback, so the timer can still cancel itself there.
  std::shared_ptr<Timer> cancelsItself = Timer::Register(1, mustNotFire, [&](float) { cancelsItself->Cancel(); });
  app.Step(1, 2);

  Timer::Register(1, Timer::CancelAllRegisteredTimers);
  // Falls due in the same step as the timer before it, whose callback cancels all timers, so this
  // one must be skipped although its time has come.
  const auto behind = Timer::Register(1, mustNotFire);
  app.Step(2, 2);
  EXPECT_TRUE(behind->IsCancelled());
}

std::shared_ptr<IAsyncResult<>> NoteRuns(ITimerExecutor& executor, Journal& journal, TimerSpan period,
                                         std::optional<TimerSpan> duration) {
  // Notes the time that each run is given, which is its place in the schedule and not the moment
  // at which it really ran.
  return executor.FixedRateAtDuration([&](int64_t time) { journal.Note(std::to_string(time)); }, journal.Noting("end"),
                                      {}, period, duration);
}

TEST(TimerExecutor, RefusesToScheduleWhileStoppedOrWithoutAPeriod) {
  HeadlessApp app;
  CoroutineTimerExecutor executor;
  EXPECT_THAT([&] { executor.Delay([] {}, 1); },
              testing::ThrowsMessage<Error>(HasSubstr("The ScheduledExecutor isn't started.")));
  executor.Start();
  // A repeating task needs a period above zero; 0 is refused here and a negative one on the next
  // line.
  EXPECT_THROW(executor.FixedRate([] {}, 0, 0), ArgumentError);
  EXPECT_THROW(executor.FixedRateAtDuration([](int64_t) {}, nullptr, 0, -1ms), ArgumentError);
}

TEST(CoroutineTimerExecutor, RunsWhatIsDueInOrderAndMakesUpForLongFrames) {
  HeadlessApp app;
  Journal journal;
  CoroutineTimerExecutor executor;
  executor.Start();
  const auto bounded = NoteRuns(executor, journal, 100, 300);
  const auto value = executor.Delay([&] { return journal.Note("once"), 4; }, 150ms);
  // Due at once, but nothing runs within the scheduling call itself, so it can still be cancelled.
  EXPECT_TRUE(executor.Delay([] { ADD_FAILURE(); }, 0)->Cancel());
  EXPECT_THAT(journal.Entries(), testing::IsEmpty());

  // At 290 ms the runs for 0, 100 and 200 are due, with the single task at 150 between them. One
  // long frame makes up for them all, in order of due time.
  app.Step(1, 0.29);
  EXPECT_THAT(journal.Entries(), ElementsAre("0", "100", "once", "200"));
  app.Step(1, 1);
  // At the 300 ms limit the end command comes first and the run for 300 follows it. The task then
  // ends as cancelled, not as completed.
  EXPECT_THAT(journal.Entries(), ElementsAre("0", "100", "once", "200", "end", "300"));
  EXPECT_TRUE(bounded->IsCancelled());
  EXPECT_EQ(value->Result(), 4);
}

TEST(CoroutineTimerExecutor, OnlyARepeatingTaskOutlivesAFailure) {
  HeadlessApp app;
  CoroutineTimerExecutor executor;
  executor.Start();
  const auto repeating = executor.FixedRate([] { throw IoError("repeating"); }, 0, 100);
  const auto bounded = executor.FixedRateAtDuration([](int64_t) { throw IoError("bounded"); });
  const auto once = CoroutineTimerExecutor::Once(50, [] { throw IoError("once"); });
  app.Step(1, 0.25);
  EXPECT_TRUE(repeating->Cancel());
  EXPECT_FALSE(repeating->Cancel());
  app.Step(1, 1);

  // In 250 ms the repeating task fails at 0, 100 and 200 and carries on, while the other two fail
  // once each and end, which makes five warnings. The second after the cancellation adds none.
  EXPECT_EQ(app.Log.Count("repeating"), 3);
  EXPECT_EQ(app.Log.Warnings().size(), 5);
  EXPECT_TRUE(FailedWith<IoError>(*bounded) && FailedWith<IoError>(*once));
}

// A span beyond the clock's range is held as the longest one: what it delays never falls due, what it bounds never
// ends. One that far below zero is due at once.
TEST(TimerExecutor, ASpanTooLongForTheClockIsNever) {
  const TimerSpan tooLong[] = {INT64_MAX / 1000, INT64_MAX, std::chrono::hours::max(), std::chrono::nanoseconds::max(),
                               std::chrono::duration<double>(1e300)};
  HeadlessApp app;
  const auto tryBounds = [&](ITimerExecutor&& executor) {
    executor.Start();
    // Shared with the commands, because the thread executor may still be running one when this
    // function returns.
    const auto ticks = std::make_shared<std::atomic<int>>();
    const auto ends = std::make_shared<std::atomic<int>>();
    std::vector<std::shared_ptr<IAsyncResult<>>> never;
    for (const TimerSpan span : tooLong) {
      never.push_back(executor.Delay([] { ADD_FAILURE() << "ran"; }, span));
      never.push_back(executor.FixedRate([] { ADD_FAILURE() << "ran"; }, span, 10));
      never.push_back(executor.FixedRateAtDuration([ticks](int64_t) { ++*ticks; }, [ends] { ++*ends; }, 0, 10, span));
    }
    const auto atOnce = executor.Delay([] { return 1; }, -INT64_MAX / 1000);
    // Five bounded tasks share the counter, so 15 runs mean three per task on average, enough to
    // show that none of the long limits cut the series short at the start.
    EXPECT_TRUE(app.StepUntil([&] { return atOnce->IsDone() && *ticks >= 3 * std::ssize(tooLong); }));
    for (const auto& task : never) EXPECT_FALSE(task->IsDone());
    // Read before Stop, because stopping the thread executor runs the end commands of tasks that
    // are still waiting.
    EXPECT_EQ(*ends, 0);
    executor.Stop();
  };
  tryBounds(CoroutineTimerExecutor());
  tryBounds(ThreadTimerExecutor());
}

// The line that a repeating task writes to the console at each run is written outside its command's guard.
TEST(CoroutineTimerExecutor, AnErrorThatEscapesItsPollingStopsItUntilItIsStartedAgain) {
  HeadlessApp app;
  const Subscription breaking = Debug::Listen([](LogLevel, std::string_view line) {
    if (line == "1  100") throw IoError("console");
  });
  CoroutineTimerExecutor executor;
  executor.Start();
  const auto broken = executor.FixedRate([] {}, 0, 100);
  int later = 0;
  const auto waiting = executor.FixedRate([&] { ++later; }, 200, 300);
  app.Step(1, 0.05);
  // The failed task takes the whole executor down with it: scheduling is refused until Start is
  // called again.
  EXPECT_TRUE(FailedWith<IoError>(*broken));
  EXPECT_THAT([&] { executor.Delay([] {}, 0); },
              testing::ThrowsMessage<Error>(HasSubstr("The ScheduledExecutor isn't started.")));

  executor.Start();
  // By now 250 ms have passed since the task was scheduled and 200 ms since the restart, so its
  // first run, delayed by 200 ms, is due.
  app.Step(1, 0.2);
  EXPECT_EQ(later, 1) << "the waiting task is served anew";
  EXPECT_FALSE(waiting->IsDone());
  EXPECT_THAT(app.Log.Errors(), ElementsAre(HasSubstr("IoError: console")));
}

TEST(TimerExecutor, StoppingCancelsAndOnlyTheThreadExecutorRunsEndCommands) {
  HeadlessApp app;
  Journal journal;
  const auto stopAndRestart = [&](ITimerExecutor&& executor, const std::string& name) {
    executor.Start();
    // The delay of an hour makes sure that the task is still waiting when the executor stops.
    const auto waiting = executor.FixedRateAtDuration([](int64_t) {}, journal.Noting(name), 1h);
    executor.Stop();
    EXPECT_TRUE(waiting->IsCancelled());
    executor.Start();
    const auto later = executor.Delay([] {}, 1);
    EXPECT_TRUE(app.StepUntil([&] { return later->IsDone(); }));
  };
  stopAndRestart(CoroutineTimerExecutor(), "frame");
  stopAndRestart(ThreadTimerExecutor(), "thread");
  EXPECT_THAT(journal.Entries(), ElementsAre("thread"));
}

TEST(ThreadTimerExecutor, SeesItsTasksThroughOnThePoolAndThenFreesItsWorker) {
  HeadlessApp app;
  Journal journal;
  {
    ThreadTimerExecutor executor;
    // The executor is destroyed at the end of this block with its tasks still pending, and they
    // are seen through all the same.
    executor.Start();
    NoteRuns(executor, journal, 2, 4);
  }
  ASSERT_TRUE(app.StepUntil([&] { return !app->IsBusy(); }));
  // Journal marks what is noted on a pool thread with "@worker", so the suffix shows where the
  // commands and the end command ran.
  EXPECT_THAT(journal.Entries(), ElementsAre("0@worker", "2@worker", "end@worker", "4@worker"));
}

TEST(ThreadTimerExecutor, ADispatchedCommandCannotBeCancelledAndHoldsUpNoOther) {
  HeadlessApp app;
  std::latch started(1), mayEnd(1);
  ThreadTimerExecutor executor;
  executor.Start();
  const auto slow = executor.Delay([&] { started.count_down(), mayEnd.wait(); }, 0);
  // Waits until the command has begun, since a cancellation before that point could still succeed.
  started.wait();
  EXPECT_FALSE(slow->Cancel());
  // The first command is still blocked on its latch, so this result can arrive only if commands do
  // not wait for one another.
  EXPECT_EQ(executor.Delay([] { return 3; }, 1)->Synchronized().WaitForResult(), 3);
  // Has to come before the wait for the slow command, which could not end otherwise.
  mayEnd.count_down();
  EXPECT_NO_THROW(slow->Synchronized().WaitForResult());
  app.End();
}

TEST(TimerExecutor, QuittingWithBusyExecutorsReleasesTheirCommands) {
  HeadlessApp app;
  // Every command holds a copy of this pointer, so a count of 1 at the end proves that the
  // executors have let go of them all, including the one delayed by an hour that never ran.
  const auto runs = std::make_shared<std::atomic<int>>();
  const auto keepBusy = [&](ITimerExecutor&& executor) {
    executor.Start();
    executor.FixedRateAtDuration([runs](int64_t) { ++*runs; }, nullptr, 0, 1);
    executor.Delay([runs] {}, 1h);
  };
  keepBusy(ThreadTimerExecutor());
  ASSERT_TRUE(app.StepUntil([&] { return *runs > 2; }));
  keepBusy(CoroutineTimerExecutor());
  app.Step(2);
  app.End();
  EXPECT_EQ(runs.use_count(), 1);
}

}  // namespace
}  // namespace pulselane
