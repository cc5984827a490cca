/*
 * Awaits results, routines, wait instructions, engine operations and thread switches from
 * coroutine methods and checks what comes out of the await. Most tests go through the Await
 * helper, whose returned task shows the outcome and whose extra parameter shows whether the method
 * still exists. Methods that cannot go on must be destroyed, so several tests count references
 * instead of results. The awaiter tests look one level lower, at the lock around a continuation.
 */
#include <optional>
#include <thread>

#include <gmock/gmock.h>

#include "engine/host/Clock.h"
#include "framework/asynchronous/Await.h"
#include "framework/asynchronous/CoroutineTask.h"
#include "framework/execution/Executors.h"
#include "tests/support/HeadlessApp.h"
#include "tests/support/Results.h"

namespace pulselane {
namespace {

using namespace std::chrono_literals;
using testing::ElementsAre;

// Lets a test complete the operation by hand: a using declaration in a struct is public, whatever
// access the name has in the base.
struct Load : AsyncOperation {
  using AsyncOperation::Complete;
  std::string Result() const { return "asset"; }
};

// Awaits the argument in a method of its own and passes on the value, if T asks for one. The
// parameters are copied into the coroutine's frame, so the use count of local falls again when
// that frame is destroyed. This is how the tests below detect a destroyed method.
template <class T = void>
Task<T> Await(auto awaited, [[maybe_unused]] std::shared_ptr<int> local = nullptr) {
  if constexpr (std::is_void_v<T>) {
    co_await std::move(awaited);
  } else {
    co_return co_await std::move(awaited);
  }
}

// The co_return makes this a coroutine; without it the function would be an ordinary one that
// returns nothing.
Routine Nothing() { co_return; }

Routine FailNextFrame() {
  co_yield NextFrame;
  throw IoError("lost");
}

// Awaits both before and after completion. The first two methods are already waiting when their
// results are settled, one of them from another thread, and no frame is stepped before the
// outcomes are read.
TEST(Await, AResultGivesItsValueOrThrowsItsFailure) {
  HeadlessApp app;
  const auto result = std::make_shared<ProgressResult<float, int>>();
  const auto cancelled = std::make_shared<AsyncResult<>>(true);
  const auto value = Await<int>(result);
  const auto nothing = Await(cancelled);
  EXPECT_FALSE(value.IsDone());

  OnAnotherThread([&] { result->SetResult(4); });
  cancelled->Cancel();
  EXPECT_EQ(value.Result(), 4);
  EXPECT_THROW(nothing.Result(), OperationCanceledError);
  EXPECT_EQ(Await<int>(result).Result(), 4);
  EXPECT_EQ(Await<int>(CoroutineTask<>::Run([] { return 5; })).Result(), 5);
  EXPECT_THROW(Await(std::shared_ptr<AsyncResult<>>()).Result(), ArgumentNullError);
}

Routine Note(bool* ran) {
  *ran = true;
  co_return;
}

TEST(Await, RoutinesAndWaitsEndOrFailAtTheAwait) {
  HeadlessApp app;
  EXPECT_TRUE(Await(Nothing()).IsDone());
  bool ran = false;
  // Nobody awaits this routine, and no frame is stepped, yet it has run to its end when the call
  // returns.
  const auto unawaited = CoroutineAwaiterExtensions::RunOnCoroutine(Note(&ran));
  EXPECT_TRUE(ran && unawaited->IsCompleted());
  const auto routine = Await(FailNextFrame());
  const auto wait = Await(WaitUntil([]() -> bool { throw FormatError("broken"); }));
  app.Step();
  EXPECT_THROW(routine.Result(), IoError);
  EXPECT_THROW(wait.Result(), FormatError);
  // The exceptions belong to whoever awaits, so they must not be reported in the log as well.
  EXPECT_THAT(app.Log.Errors(), testing::IsEmpty());
}

// Keeps waiting the first time it is asked and stops the second time. The count sits in the
// object, so a copy asked in its place would leave it at 0.
struct Counted : YieldInstruction {
  bool KeepWaiting() override { return ++Asked < 2; }
  int Asked = 0;
};

// Stores the address of what the await gives back, which happens after the wait has ended. Both
// pointers must stay valid until then.
Task<> AwaitCounted(Counted* wait, Counted** given) { *given = &co_await *wait; }

Routine Frames(int frames) {
  for (int frame = 0; frame < frames; ++frame) co_yield NextFrame;
}

TEST(Await, AWaitObjectIsAskedItselfAndARoutineGivesWhatItsGetterReadsAtItsEnd) {
  HeadlessApp app;
  Counted wait;
  Counted* given = nullptr;
  AwaitCounted(&wait, &given);
  app.Step(3);
  EXPECT_EQ(wait.Asked, 2);
  EXPECT_EQ(given, &wait);

  int value = 1;
  const auto read = CoroutineAwaiterExtensions::RunOnCoroutine<int>(Frames(2), [&] { return value; });
  // Changed while the routine is still running. The awaiter must give 7, which proves that the
  // getter is called at the end and not at the start, when the value was 1.
  value = 7;
  app.Step(3);
  // The awaiter is already completed, so this late result is ignored and 7 remains.
  read->SetResult(8, nullptr);
  EXPECT_EQ(read->GetResult(), 7);
  const auto failed = CoroutineAwaiterExtensions::RunOnCoroutine<int>(FailNextFrame(), [] { return 1; });
  app.Step(2);
  EXPECT_THROW(failed->GetResult(), IoError);
  // After a failure the getter's 1 is not taken over: the plain result keeps the default 0, while
  // GetResult throws.
  EXPECT_EQ(failed->Result(), 0);
}

TEST(Await, ARealTimeDelayIgnoresTheTimeScale) {
  HeadlessApp app;
  // With a scale of 0 the game's time stands still, so the scaled wait cannot end however many
  // frames pass.
  Clock::SetTimeScale(0);
  const auto real = Await(RealTimeDelay(100ms));
  const auto scaled = Await(WaitForSeconds(0.05f));
  // The 100 ms lie between five and six of the app's frames, so the sixth one ends the delay.
  app.Step(5);
  EXPECT_FALSE(real.IsDone());
  app.Step();
  EXPECT_TRUE(real.IsDone());
  EXPECT_FALSE(scaled.IsDone());
}

TEST(Await, AnEngineOperationGivesItsResult) {
  HeadlessApp app;
  const auto load = std::make_shared<Load>();
  const auto early = Await<std::string>(load);
  EXPECT_FALSE(early.IsDone());
  load->Complete();
  EXPECT_EQ(early.Result(), "asset");
  EXPECT_EQ(Await<std::string>(load).Result(), "asset");
  // Awaited through its base type the operation has no asset to give, so this checks the end
  // alone.
  EXPECT_TRUE(Await(std::shared_ptr<AsyncOperation>(load)).IsDone());
  OnAnotherThread([&] { EXPECT_TRUE(Await(load).IsDone()) << "a finished operation needs no drain"; });
}

// Changes threads at each await, so the suffix of every note tells where the method went on. The
// last wait begins on a worker, yet its condition is asked on the main thread and the method
// continues there.
Task<> Wander(Journal* journal) {
  co_await WaitForMainThread();
  journal->Note("start");
  co_await WaitForBackgroundThread();
  journal->Note("away");
  co_await WaitForMainThread::Default;
  journal->Note("back");
  co_await WaitForBackgroundThread::Default;
  // The comma notes the call and then answers true, so the wait ends at the first question and
  // "asked" appears once.
  WaitUntil asked([journal] { return journal->Note("asked"), true; });
  co_await asked;
  journal->Note("waited");
}

TEST(Await, MethodsMoveBetweenThreads) {
  HeadlessApp app;
  Journal journal;
  const auto task = Wander(&journal);
  // The method is already on the main thread, so its first await lets it run on without a frame.
  // The list is not compared whole here, because the worker may have added its entry by now.
  EXPECT_THAT(journal.Entries(), testing::Contains("start"));
  ASSERT_TRUE(app.StepUntil([&] { return task.IsDone(); }));
  EXPECT_THAT(journal.Entries(), ElementsAre("start", "away@worker", "back", "asked", "waited"));
}

TEST(Await, AMethodWhoseWaitNeverEndsIsDestroyed) {
  HeadlessApp app;
  const auto local = std::make_shared<int>();
  auto result = std::make_shared<AsyncResult<>>();
  // The returned task is dropped at once, yet the method lives on: one reference is the test's and
  // one is in the waiting frame. Dropping the result then destroys the method, so the method must
  // not keep alive the result that it waits for.
  Await(result, local);
  EXPECT_EQ(local.use_count(), 2);
  result.reset();
  EXPECT_EQ(local.use_count(), 1);

  Await(WaitForSeconds(100), local);
  Await(std::make_shared<Load>(), local);
  OnAnotherThread([&] { Await(WaitForMainThread(), local); });
  // The test's own reference plus one in each of the three waiting methods. Ending the app must
  // release those three.
  EXPECT_EQ(local.use_count(), 4);
  app.End();
  EXPECT_EQ(local.use_count(), 1);
}

/// A shared awaiter as a race leaves it: completed between the awaiting thread's `IsCompleted`, which answered false,
/// and its `UnsafeOnCompleted`. It tells whether its lock is held, as another thread would find it.
class RacedAwaiter final : public CoroutineAwaiter<> {
 public:
  explicit RacedAwaiter(std::shared_ptr<std::vector<std::string>> notes) : notes_(std::move(notes)) {}
  ~RacedAwaiter() override { Note("destroyed"); }

  // Answering false even after completion forces the awaiting method to suspend and to register
  // with an awaiter that has already ended.
  bool IsCompleted() const override { return false; }

  /// Notes `what` and whether the lock was held then.
  void Note(const std::string& what) const {
    bool isHeld = true;
    // Tries the lock from a second thread, since the answer must be the one a stranger gets: on
    // the holder's own thread a recursive lock would let it in, and a plain mutex must not be
    // tried there. The join comes before the flag is read.
    std::thread([&] {
      if (!lock_.try_lock()) return;
      isHeld = false;
      lock_.unlock();
    }).join();
    notes_->push_back(what + (isHeld ? " under the lock" : ""));
  }

 private:
  std::shared_ptr<std::vector<std::string>> notes_;
};

// The local is the method's only reference to the awaiter, and it goes as the method ends or is destroyed.
Task<> AwaitRaced(std::shared_ptr<RacedAwaiter> awaiter) {
  // Moves the reference out of the parameter, so that none is left over in the frame to hide the
  // moment of destruction.
  SharedAwaiter<CoroutineAwaiter<>> waiting(std::move(awaiter));
  co_await waiting;
}

TEST(CoroutineAwaiter, NeitherRunsAContinuationNorIsDestroyedUnderItsLock) {
  HeadlessApp app;
  const auto notes = std::make_shared<std::vector<std::string>>();
  const auto noting = [](const std::shared_ptr<RacedAwaiter>& awaiter) {
    // The reference is weak because the awaiter stores this continuation: a shared one would form
    // a circle and could keep the awaiter from being destroyed. It requires that the awaiter still
    // exists when the continuation runs.
    return [weak = std::weak_ptr(awaiter)] { weak.lock()->Note("continued"); };
  };
  const struct {
    const char* what;
    std::function<void()> run;
  } cases[] = {
      {"registered before completion",
       [&] {
         const auto awaiter = std::make_shared<RacedAwaiter>(notes);
         awaiter->UnsafeOnCompleted(noting(awaiter));
         awaiter->SetResult(nullptr);
       }},
      {"registered after completion",
       [&] {
         const auto awaiter = std::make_shared<RacedAwaiter>(notes);
         awaiter->SetResult(nullptr);
         awaiter->OnCompleted(noting(awaiter));
       }},
      {"the method goes on at once and ends",
       [&] {
         // The method takes over the last reference and ends inside its own registration, so the
         // awaiter's destruction falls within the call that completes it.
         auto awaiter = std::make_shared<RacedAwaiter>(notes);
         awaiter->SetResult(nullptr);
         EXPECT_TRUE(AwaitRaced(std::move(awaiter)).IsDone());
       }},
      {"the method is dropped on a worker after the end",
       [&] {
         auto awaiter = std::make_shared<RacedAwaiter>(notes);
         awaiter->ResumeOnMainThread();
         awaiter->SetResult(nullptr);
         // After this the method cannot return to the main thread and is destroyed on the worker
         // instead. The cases share one app, so a case added below would run after the quit.
         Executors::Destroy();
         OnAnotherThread([&] { AwaitRaced(std::move(awaiter)); });
       }},
  };
  for (const auto& [what, run] : cases) {
    notes->clear();
    run();
    for (const auto& note : *notes) EXPECT_THAT(note, testing::Not(testing::HasSubstr("under"))) << what;
    // With no notes at all the loop above would pass without having checked anything.
    EXPECT_FALSE(notes->empty()) << what;
  }
}

TEST(Await, AnEmptyRoutineFailsItsAwaiter) {
  HeadlessApp app;
  const auto awaiter = CoroutineAwaiterExtensions::RunOnCoroutine(Routine());
  // The awaiter comes back already completed, and the missing routine shows when its result is
  // fetched.
  EXPECT_TRUE(awaiter->IsCompleted());
  EXPECT_THROW(awaiter->GetResult(), ArgumentNullError);
}

TEST(Await, AfterTheEndNoMethodGoesOnToTheMainThread) {
  HeadlessApp app;
  Executors::Destroy();
  const struct {
    const char* where;
    std::function<void(const std::function<void()>&)> run;
  } cases[] = {{"on the main thread", [](const auto& work) { work(); }}, {"from a worker", OnAnotherThread}};
  for (const auto& [where, run] : cases) {
    const auto local = std::make_shared<int>();
    // Kept outside the lambda so that the task outlives the call. The reference count must fall to
    // 1 although the task is still held, so the frame does not wait for its task to go.
    std::optional<Task<>> method;
    run([&] { method = Await(WaitForMainThread(), local); });
    EXPECT_FALSE(method->IsDone()) << where;
    EXPECT_EQ(local.use_count(), 1) << where << ": the method is destroyed where it waits";
  }
}

// The routine holds its own copy of the task, so the caller may pass a temporary.
Routine WaitForTask(Task<> task) { co_yield TaskYieldInstructionExtensions::AsCoroutine(task); }

TEST(Await, ARoutineWaitsForATaskAndSharesItsFailureButNotItsCancellation) {
  HeadlessApp app;
  const auto cancelled = std::make_shared<AsyncResult<>>(true);
  const auto afterCancellation = Executors::RunOnCoroutine(WaitForTask(Await(cancelled)));
  const auto afterFailure = Executors::RunOnCoroutine(WaitForTask(Await(FailNextFrame())));
  app.Step(2);
  EXPECT_TRUE(FailedWith<IoError>(*afterFailure));
  EXPECT_FALSE(afterCancellation->IsDone());
  cancelled->Cancel();
  // The awaited task now ends as cancelled. For the waiting routine that is an ordinary end
  // without an exception, unlike the failure above.
  app.Step();
  EXPECT_TRUE(afterCancellation->IsDone() && !afterCancellation->Exception());
}

}  // namespace
}  // namespace pulselane
