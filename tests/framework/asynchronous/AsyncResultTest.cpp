/*
 * Checks asynchronous results from completion and cancellation to callbacks, progress and blocking
 * waits, and then the aggregates built over several of them. A result is completed once, and
 * listeners that register later are still served. Aggregates follow their children's progress at
 * once but complete in a later frame, which is why those tests step the app between the last child
 * and the check. Tests with threads use latches and barriers to force the overlap they are about.
 */
#include <barrier>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <latch>
#include <set>

#include <gmock/gmock.h>

#include "framework/asynchronous/AsyncResult.h"
#include "framework/asynchronous/MulResult.h"
#include "framework/asynchronous/ProgressResult.h"
#include "framework/execution/Executors.h"
#include "tests/support/HeadlessApp.h"
#include "tests/support/Results.h"

namespace pulselane {
namespace {

using namespace std::chrono_literals;
using testing::ElementsAre;
using testing::FloatEq;

/// Ends the test program if it is still alive after `limit`: a deadlock would otherwise hold the suite for good.
class Watchdog {
 public:
  // The jthread hands its stop token to the function. Destroying the watchdog requests a stop and
  // joins, so a test that finishes in time does not wait out the limit.
  Watchdog(std::chrono::seconds limit, const char* what)
      : thread_([limit, what](std::stop_token stop) {
          std::mutex mutex;
          std::unique_lock lock(mutex);
          // The predicate is constantly false, so a spurious wake does not end the wait. The
          // return value is then false for a timeout and for a stop alike, and the next line tells
          // them apart.
          if (std::condition_variable_any().wait_for(lock, stop, limit, [] { return false; })) return;
          if (stop.stop_requested()) return;
          std::fprintf(stderr, "Deadlock: %s\n", what);
          // Ends the process without running destructors or exit handlers, which could themselves
          // wait for the threads that are stuck.
          std::_Exit(EXIT_FAILURE);
        }) {}

 private:
  std::jthread thread_;
};

TEST(AsyncResult, TheFirstCompletionWins) {
  // Created as cancelable, so that the refused Cancel below is due to the completion and not to
  // this flag.
  AsyncResult<int> result(true);
  int calls = 0;
  // Adds the value instead of counting, so a total of 1 shows both a single call and the first
  // value.
  result.Callbackable().OnCallback([&](auto& done) { calls += done.Result(); });
  result.SetResult(1);
  result.SetResult(2);
  result.SetException("late");
  EXPECT_FALSE(result.Cancel());

  EXPECT_EQ(result.Result(), 1);
  EXPECT_FALSE(result.Exception());
  EXPECT_EQ(calls, 1);
}

TEST(AsyncResult, AFailureHasAMessageAndLeavesTheDefaultValue) {
  AsyncResult<int> result;
  result.SetException("");
  // An empty message is replaced by a default one.
  EXPECT_EQ(MessageOf(result.Exception()), "unknown error!");
  EXPECT_EQ(result.Result(), 0);

  AsyncResult<int> mistyped;
  // Goes through the untyped base, which accepts a string for an int result. The mismatch shows
  // when the typed value is read.
  mistyped.AsyncResult<>::SetResult("text");
  EXPECT_THROW(mistyped.Result(), InvalidCastError);
}

TEST(AsyncResult, OnlyACancelableResultIsCancelled) {
  for (const bool cancelable : {false, true}) {
    ProgressResult<float, int> result(cancelable);
    EXPECT_EQ(result.Cancel(), cancelable);
    result.SetCancelled();
    EXPECT_EQ(result.IsDone(), cancelable);
    EXPECT_EQ(result.IsCancelled(), cancelable);
    EXPECT_EQ(result.IsCancellationRequested(), cancelable);
    EXPECT_EQ(FailedWith<OperationCanceledError>(result), cancelable);
    // False in both rounds for different reasons: one result cannot be cancelled, the other is
    // already done.
    EXPECT_FALSE(result.Cancel());
    result.SetResult(3);
    EXPECT_EQ(result.Result(), cancelable ? 0 : 3) << "a refused cancellation leaves the result open";
  }
}

// The forms are registered from the most specific to the plainest and run the other way round,
// untyped first and typed progress last.
TEST(AsyncResult, CallbacksRunByFormAndSurviveOneThatThrows) {
  HeadlessApp app;
  Journal journal;
  auto result = std::make_shared<ProgressResult<float, int>>();
  result->Callbackable().OnCallback(journal.Noting("typed progress"));
  result->AsyncResult<int>::Callbackable().OnCallback(journal.Noting("typed"));
  result->ProgressResult<float>::Callbackable().OnCallback(journal.Noting("progress"));
  result->AsyncResult<>::Callbackable().OnCallback([&](auto& done) {
    // Drops the test's pointer while SetResult is still running on the object, which has to
    // survive until the remaining callbacks are through.
    result.reset();
    // The result is already complete here, so this one runs at once, ahead of "plain", although
    // that was registered earlier.
    done.Callbackable().OnCallback(journal.Noting("nested"));
    throw Error("broken");
  });
  result->AsyncResult<>::Callbackable().OnCallback(journal.Noting("plain"));
  // A null callback is accepted and leaves neither an entry nor an error.
  result->Callbackable().OnCallback(nullptr);

  result->SetResult(7);
  EXPECT_THAT(journal.Entries(), ElementsAre("nested", "plain", "progress", "typed", "typed progress"));
  EXPECT_THAT(app.Log.Errors(), ElementsAre(testing::HasSubstr("Class[Callbackable] callback exception.Error:")));
}

// The four bases of one result each hand out a holder of their own, and the same one each time.
// The references taken at the start therefore stay good for the whole test.
TEST(AsyncResult, EachViewHasOneHolderAndOneWaiterForTheResultsLife) {
  HeadlessApp app;
  auto result = std::make_shared<ProgressResult<float, int>>();
  auto& plain = result->AsyncResult<>::Callbackable();
  auto& typed = result->AsyncResult<int>::Callbackable();
  auto& progress = result->ProgressResult<float>::Callbackable();
  auto& typedProgress = result->Callbackable();
  EXPECT_EQ(&plain, &result->AsyncResult<>::Callbackable());
  EXPECT_EQ(&typedProgress, &result->Callbackable());
  const std::set<const void*> holders{&plain, &typed, &progress, &typedProgress};
  EXPECT_EQ(holders.size(), 4);
  EXPECT_EQ(&result->Synchronized(), &result->Synchronized());
  EXPECT_NE(static_cast<const void*>(&result->Synchronized()), &result->AsyncResult<>::Synchronized());

  int heard = 0;
  plain.OnCallback([&](auto&) { ++heard; });
  typed.OnCallback([&](auto& done) { heard += done.Result(); });
  result->SetResult(4);
  // One from the plain callback and 4 from the typed one, which adds the value.
  EXPECT_EQ(heard, 5);
  EXPECT_EQ(result->Synchronized().WaitForResult(), 4);
}

// A listener that blocks its holder stops nobody who registers through another holder of the same result.
TEST(ProgressResult, AProgressListenerThatWaitsForTheMainThreadLetsItRegister) {
  HeadlessApp app;
  const Watchdog watchdog(std::chrono::seconds(30), "the main thread and a progress listener wait for each other");
  const auto result = std::make_shared<ProgressResult<float, int>>();
  std::latch listening(1);
  std::atomic<bool> reported = false;
  // Runs on the worker and blocks there until the main thread has run the empty task. If
  // registering below needed a lock held during this callback, the main thread would never get to
  // the step that runs it.
  result->Callbackable().OnProgressCallback([&](float) {
    listening.count_down();
    Executors::RunOnMainThread([] {}, true);
  });
  std::jthread worker([&] {
    result->UpdateProgress(0.5f);
    reported = true;
  });
  // Makes sure that the listener is inside its callback before the main thread starts to register.
  listening.wait();
  int heard = 0;
  result->AsyncResult<>::Callbackable().OnCallback([&](auto&) { ++heard; });
  result->AsyncResult<int>::Callbackable().OnCallback([&](auto&) { ++heard; });
  // Stepping runs the posted task, which lets the listener and then the worker finish.
  ASSERT_TRUE(app.StepUntil([&] { return reported.load(); }));
  worker.join();
  result->SetResult(1);
  EXPECT_EQ(heard, 2);
}

TEST(AsyncResult, RacedCompletionsAndRegistrationsDeliverExactlyOnce) {
  constexpr int kThreads = 8;
  constexpr int kRounds = 200;
  HeadlessApp app;
  std::vector<ProgressResult<int, int>> results(kRounds);
  std::vector<std::vector<int>> seen(kRounds);  // Callbacks of one result never overlap, so this needs no lock.
  std::barrier together(kThreads);

  const auto race = [&](int id) {
    for (int round = 0; round < kRounds; ++round) {
      auto& result = results[round];
      // Lines the threads up at the start of each round, so that completing, reporting and
      // registering really collide.
      together.arrive_and_wait();
      // Just the odd ids complete, so whichever wins, the value is odd. The even threads register
      // and wait without ever completing.
      if (id % 2) result.SetResult(id);
      result.UpdateProgress(id);
      // The round is copied because another thread may run the callback after this loop has moved
      // on. The result itself lives in the vector and can be taken by reference.
      result.Callbackable().OnCallback([&, round](auto& done) { seen[round].push_back(done.Result()); });
      EXPECT_EQ(result.Synchronized().WaitForResult() % 2, 1);
    }
  };
  std::vector<std::jthread> threads;
  for (int id = 0; id < kThreads; ++id) threads.emplace_back(race, id);
  // Destroying the jthreads joins them, so the lists below are read once nobody writes to them.
  threads.clear();

  // Eight registrations must give eight entries, all with the id of the one winner.
  for (int round = 0; round < kRounds; ++round) EXPECT_EQ(seen[round], std::vector(kThreads, results[round].Result()));
}

TEST(AsyncResult, ABlockingWaitTimesOutOrRethrows) {
  HeadlessApp app;
  AsyncResult<int> pending;
  EXPECT_THROW(pending.Synchronized().WaitForResult(1), TimeoutError);
  // Zero means not to wait at all, not to wait without limit.
  EXPECT_THROW(pending.Synchronized().WaitForResult(0ms), TimeoutError);
  EXPECT_THROW(ImmutableAsyncResult<int>(std::make_exception_ptr(IoError("lost"))).Synchronized().WaitForResult(),
               IoError);
  EXPECT_EQ(ImmutableAsyncResult<>(5).Synchronized().WaitForResult().As<int>(), 5);
  ImmutableAsyncResult<int> six(6);
  // Through the untyped interface the same value comes out as an object. The result is a named
  // variable because this reference must not outlive it.
  const ISynchronizable<>& untyped = six.Synchronized();
  EXPECT_EQ(untyped.WaitForResult().As<int>(), 6);
}

// A wait longer than the clock can count waits for good, rather than timing out at once.
TEST(AsyncResult, AWaitOrASleepBeyondTheClocksRangeLastsUntilTheEnd) {
  // Added to the current time, the largest duration overflows. So does the one a second shorter,
  // on a clock that counts nanoseconds and has run for more than a second.
  const std::chrono::nanoseconds timeouts[] = {std::chrono::nanoseconds::max(),
                                               std::chrono::nanoseconds::max() - std::chrono::seconds(1)};
  for (const bool sleeps : {false, true}) {
    for (const auto timeout : timeouts) {
      HeadlessApp app;
      AsyncResult<int> pending;
      std::latch waiting(1);
      const auto waiter = Executors::RunAsync([&] {
        waiting.count_down();
        // Nothing ever completes the pending result, so the wait can end by timeout or with the
        // app. A deadline that wrapped into the past would show as a TimeoutError and fail the
        // check.
        if (!sleeps) return pending.Synchronized().WaitForResult(timeout);
        Executors::Sleep(timeout);
        return 0;
      });
      waiting.wait();
      // Ends the wait and the sleep alike with ObjectDisposedError. The latch above shows that the
      // task has begun, though it may not have reached the wait yet.
      app.End();
      EXPECT_TRUE(FailedWith<ObjectDisposedError>(*waiter)) << (sleeps ? "sleep " : "wait ") << timeout.count();
    }
  }
}

TEST(ProgressResult, ListenersHearEveryUpdateFromRegistrationToCompletion) {
  HeadlessApp app;
  ProgressResult<float> result;
  std::vector<float> early, added, late;
  result.UpdateProgress(0.1f);
  result.Callbackable().OnProgressCallback([&](float progress) {
    // Registers during the first call, while early is still empty. The new listener misses the
    // update being delivered and starts with the second 0.2.
    if (early.empty()) result.Callbackable().OnProgressCallback([&](float next) { added.push_back(next); });
    early.push_back(progress);
    throw Error("broken");
  });
  for (const float progress : {0.2f, 0.2f, 0.7f}) result.UpdateProgress(progress);
  // Runs during completion, when the progress listeners are still connected, so 0.8 reaches them.
  result.Callbackable().OnCallback([&](auto&) { result.UpdateProgress(0.8f); });
  result.SetResult();
  result.UpdateProgress(0.9f);
  // Registering after the end delivers the last progress, 0.9, once and at once. The update to 1
  // that follows reaches nobody.
  result.Callbackable().OnProgressCallback([&](float progress) { late.push_back(progress); });
  result.UpdateProgress(1);

  EXPECT_THAT(early, ElementsAre(0.2f, 0.2f, 0.7f, 0.8f)) << "a completion callback still reports to them";
  EXPECT_THAT(added, ElementsAre(0.2f, 0.7f, 0.8f));
  EXPECT_THAT(late, ElementsAre(0.9f));
  // One for each of the four updates that the throwing listener heard; throwing did not get it
  // removed.
  EXPECT_EQ(app.Log.Count("Class[ProgressCallbackable] callback exception"), 4);
}

TEST(ProgressResult, ImmutableFormsAreBornDone) {
  const ImmutableProgressResult<float> plain(0.3f);
  EXPECT_TRUE(plain.IsDone());
  EXPECT_EQ(plain.Progress(), 0.3f);
  // The extra parentheses keep the macro from splitting its arguments at the comma between the
  // template parameters.
  EXPECT_EQ((ImmutableProgressResult<float, int>(4, 1.f).Result()), 4);
  EXPECT_TRUE(FailedWith<IoError>(ImmutableProgressResult<float, bool>(std::make_exception_ptr(IoError("")), 1.f)));
}

// An amount done out of a total. The default of zero of zero stands for a size not yet known.
struct Transferred : IMulProgress {
  Transferred(float done = 0, float size = 0) : Done(done), Size(size) {}
  float Current() const override { return Done; }
  float Total() const override { return Size; }

  float Done, Size;
};

TEST(MulResult, SucceedsOneFrameAfterItsLastChildHoweverTheyEnd) {
  HeadlessApp app;
  const auto a = std::make_shared<AsyncResult<int>>();
  const auto b = std::make_shared<AsyncResult<>>();
  const auto c = std::make_shared<AsyncResult<>>();
  const auto all = MulAsyncResult::Create({a, b, c});
  // A failed child counts as ended just like a successful one, and its error does not reach the
  // aggregate.
  a->SetException("lost");
  app.Step();
  b->SetResult();
  app.Step(3);
  // Two of three children have ended. The third holds the aggregate open however many frames pass.
  EXPECT_FLOAT_EQ(all->Progress(), 2 / 3.f);

  c->SetResult();
  // Progress follows the last child immediately, while completion needs the frame stepped below.
  EXPECT_EQ(all->Progress(), 1);
  EXPECT_FALSE(all->IsDone());
  app.Step();
  EXPECT_TRUE(all->IsDone());
  EXPECT_FALSE(all->Exception());
}

// The aggregate holds its children weakly, so that one that never ends keeps nothing alive; one that its producer has
// let go counts as it stood.
TEST(MulResult, AChildThatIsLetGoCountsAsItStood) {
  HeadlessApp app;
  auto first = std::make_shared<AsyncResult<>>();
  const auto last = std::make_shared<AsyncResult<>>();
  const auto all = MulAsyncResult::Create({first, last});
  auto sized = std::make_shared<ProgressResult<Transferred>>();
  const auto unsized = std::make_shared<ProgressResult<Transferred>>();
  const auto weighed = MulProgressResult<Transferred>::Create({sized, unsized});
  sized->UpdateProgress({100, 100});
  first->SetResult();
  // The child had ended before it was let go, so it goes on counting as ended and the aggregate
  // waits for the other one alone.
  first.reset();
  sized.reset();
  app.Step();
  EXPECT_FALSE(all->IsDone());

  last->SetResult();
  unsized->UpdateProgress({0, 100});
  app.Step();
  EXPECT_TRUE(all->IsDone());
  // The released child still counts with its 100 of 100, and the other has 0 of 100: together 100
  // of 200.
  EXPECT_EQ(weighed->Progress(), 0.5f);
}

// Having no children does not make an aggregate complete by default; it has to be ended from
// outside, for instance by Cancel.
TEST(MulResult, AnAggregateWithoutChildrenStaysPending) {
  HeadlessApp app;
  const auto plain = MulAsyncResult::Create({});
  const auto mean = MulProgressResult<>::Create({});
  const auto weighed = MulProgressResult<Transferred>::Create(true, {});
  app.Step(3);
  EXPECT_FALSE(plain->IsDone() || mean->IsDone() || weighed->IsDone());
  EXPECT_TRUE(weighed->Cancel());
}

// The mean is taken over what the children hold now, also over progress that reached nobody after a child ended, and
// whatever is reported to the aggregate itself.
TEST(MulResult, TheMeanIsOfTheChildrenAsTheyStandNow) {
  HeadlessApp app;
  const auto a = std::make_shared<ProgressResult<float>>();
  const auto b = std::make_shared<ProgressResult<float, int>>();
  a->UpdateProgress(0.2f);
  const auto mean = MulProgressResult<>::Create({a, b});
  std::vector<float> heard;
  mean->Callbackable().OnProgressCallback([&](float progress) { heard.push_back(progress); });
  b->UpdateProgress(0.6f);
  // The mean of 0.2 and 0.6. The 0.2 was reported before the aggregate existed and is still taken
  // in.
  EXPECT_THAT(heard, ElementsAre(FloatEq(0.4f)));

  a->SetResult();
  // The child is done, so this update reaches no listener and the aggregate reports nothing. The
  // value is kept and counts at the next report: (1 + 0.5) / 2 = 0.75.
  a->UpdateProgress(1);
  b->UpdateProgress(0.5f);
  // The reported 0.9 is replaced by the mean of the children, so the listener hears 0.75 again.
  mean->UpdateProgress(0.9f);
  EXPECT_THAT(heard, ElementsAre(FloatEq(0.4f), FloatEq(0.75f), FloatEq(0.75f)));
  EXPECT_FLOAT_EQ(mean->Progress(), 0.75f);
}

TEST(MulResult, AWeighedOneSumsTheAmountsOverTheTotals) {
  HeadlessApp app;
  using Shared = std::shared_ptr<Transferred>;
  const auto small = std::make_shared<ProgressResult<Shared>>();
  const auto large = std::make_shared<ProgressResult<Shared>>();
  const auto weighed = MulProgressResult<Shared>::Create({small, large});
  // The other child's progress is still a null pointer, so the sum fails inside the callback. The
  // error is logged and the progress stays at 0.
  small->UpdateProgress(std::make_shared<Transferred>(50, 100));
  EXPECT_EQ(weighed->Progress(), 0) << "the large one has no progress yet";
  EXPECT_EQ(app.Log.Count("Class[ProgressCallbackable] callback exception"), 1);
  large->UpdateProgress(std::make_shared<Transferred>(0, 300));
  // 50 and 0 done out of 100 and 300 make 50 / 400. A plain mean of the two shares would give
  // 0.25.
  EXPECT_EQ(weighed->Progress(), 0.125f);

  const auto chart = std::make_shared<ProgressResult<Transferred>>();
  const auto sound = std::make_shared<ProgressResult<Transferred>>();
  const auto song = MulProgressResult<Transferred>::Create({chart, sound});
  chart->UpdateProgress({100, 100});
  EXPECT_EQ(song->Progress(), 0) << "the sound has not heard its size, so the song is not complete";
  sound->UpdateProgress({100, 300});
  // 100 of 100 and 100 of 300 add up to 200 of 400.
  EXPECT_EQ(song->Progress(), 0.5f);

  const auto empty = std::make_shared<ProgressResult<Transferred>>();
  const auto nothing = MulProgressResult<Transferred>::Create({empty});
  // Ends the child first. A running child without a size keeps the progress at 0, as with the
  // sound above, but one that has ended goes into the sum with its zero total.
  empty->SetResult();
  empty->UpdateProgress({});
  nothing->UpdateProgress(0);
  EXPECT_TRUE(std::isnan(nothing->Progress())) << "nothing of nothing is no number";
}

// Unlike MulAsyncResult, the weighed aggregate passes a child's failure on. It takes the children
// in order, so a failure waits for those before it but not for those after.
TEST(MulResult, AWeighedOneFailsOnceTheChildrenBeforeTheFailureAreDone) {
  HeadlessApp app;
  std::vector<std::shared_ptr<ProgressResult<Transferred>>> children(3);
  for (auto& child : children) child = std::make_shared<ProgressResult<Transferred>>();
  const auto all = MulProgressResult<Transferred>::Create(children);
  children[1]->SetException(IoError("lost"));
  // The second child has failed, but the first is still running and keeps the aggregate pending.
  app.Step(2);
  EXPECT_FALSE(all->IsDone());
  children[0]->SetResult();
  EXPECT_FALSE(all->IsDone());
  // The failure comes out one frame after the first child ends, although the third child never
  // does.
  app.Step();
  EXPECT_TRUE(FailedWith<IoError>(*all));

  std::vector<std::shared_ptr<ProgressResult<Transferred>>> firstFails(2);
  for (auto& child : firstFails) child = std::make_shared<ProgressResult<Transferred>>();
  const auto early = MulProgressResult<Transferred>::Create(firstFails);
  firstFails[0]->SetException(IoError("lost"));
  EXPECT_FALSE(early->IsDone());
  app.Step();
  EXPECT_TRUE(FailedWith<IoError>(*early)) << "the running one after it does not hold the failure back";
}

}  // namespace
}  // namespace pulselane
