/*
 * Drives tasks, routines, the thread pool and events through their hard cases: failure,
 * abandonment, and change while they run. Gate holds a coroutine at a known point, and Worker
 * supplies one task and one routine that can both fail. Use counts and weak pointers then show
 * whether a coroutine's frame, and what it holds, has been freed.
 */
#include <latch>

#include <gmock/gmock.h>

#include "base/Debug.h"
#include "base/Error.h"
#include "base/async/Routine.h"
#include "base/async/Task.h"
#include "base/async/ThreadPool.h"

namespace pulselane {
namespace {

/// Suspends whoever awaits it until it is opened.
struct Gate {
  bool await_ready() const { return false; }
  void await_suspend(std::coroutine_handle<> waiter) { Waiter.emplace(waiter); }
  void await_resume() const {}
  // Waiter is emptied before the coroutine resumes, so the coroutine could wait on the gate again.
  // A waiter must be there, since the optional is dereferenced unchecked.
  void Open() { (*std::exchange(Waiter, std::nullopt))(); }

  std::optional<Continuation> Waiter;
};

struct Worker : Object {
  Task<int> Answer(std::shared_ptr<Gate> gate) {
    // The parameter lives in the coroutine's frame, so a suspended Answer shares ownership of the
    // gate that holds its own continuation.
    Gate& wait = *gate;
    co_await wait;
    if (Value < 0) throw FormatError("negative");
    co_return Value;
  }
  // From Value 0, the first step raises it to 1 and yields; the second raises it to 2, leaves the
  // loop and throws.
  Routine Count() {
    while (++Value < 2) co_yield NextFrame;
    throw FormatError("enough");
  }

  int Value = 0;
};

// The token is used for its owner count as much as its value: the frame holds a copy, so the count
// falls back when the frame is freed.
Task<int> Twice(Task<int> inner, std::shared_ptr<int> token = nullptr) {
  const int value = co_await inner;
  co_return value * 2 + (token ? *token : 0);
}

TEST(Task, KeepsItsObjectAliveUntilItEnds) {
  const auto gate = std::make_shared<Gate>();
  auto worker = std::make_shared<Worker>();
  worker->Value = 21;
  const std::weak_ptr<Worker> watch = worker;
  // The exchange empties worker, and the temporary pointer dies with this statement. From then on
  // only the running task can keep the object alive.
  const Task<int> task = Twice(std::exchange(worker, nullptr)->Answer(gate));
  EXPECT_FALSE(watch.expired());
  EXPECT_THROW(task.Result(), InvalidOperationError);
  gate->Open();
  EXPECT_EQ(task.Result(), 42);
  EXPECT_TRUE(watch.expired());
}

TEST(Task, ADroppedTasksFailureIsLoggedOnce) {
  std::vector<std::string> lines;
  const auto listening = Debug::Listen([&](LogLevel, std::string_view line) { lines.emplace_back(line); });
  const auto gate = std::make_shared<Gate>();
  Worker worker;
  worker.Value = -1;
  // Nobody keeps the outer task, and the failure passes through two tasks on its way out. It must
  // still give one line, not one for each task.
  Twice(worker.Answer(gate));
  gate->Open();
  EXPECT_THAT(lines, testing::ElementsAre("Unhandled exception: FormatError: negative"));
}

TEST(Task, AWaitThatCannotEndFreesTheWholeChain) {
  Worker worker;
  // In the first round the test drops the continuation itself. In the second the gate belongs only
  // to the frame that waits on it, a cycle that AbandonAll has to break.
  for (const bool ownsItsWait : {false, true}) {
    auto gate = std::make_shared<Gate>();
    const auto token = std::make_shared<int>();
    const Task<int> task = Twice(worker.Answer(gate), token);
    if (ownsItsWait) {
      gate.reset();
      Continuation::AbandonAll();
    } else {
      gate->Waiter.reset();
    }
    EXPECT_EQ(token.use_count(), 1);
    EXPECT_FALSE(task.IsDone());
  }
}

TEST(Routine, IsLazyAndThrowsFromTheStepThatFails) {
  const auto worker = std::make_shared<Worker>();
  const Routine routine = worker->Count();
  EXPECT_EQ(worker->Value, 0);
  EXPECT_TRUE(routine.MoveNext());
  // The test and the started routine each own the worker. After the failing step the routine lets
  // go, and the count returns to 1.
  EXPECT_EQ(worker.use_count(), 2);
  EXPECT_THROW(routine.MoveNext(), FormatError);
  EXPECT_FALSE(routine.MoveNext());
  EXPECT_EQ(worker.use_count(), 1);
}

TEST(ThreadPool, AHundredBlockedJobsDoNotStarveTheNext) {
  std::latch release(1);
  std::atomic<int> finished = 0;
  ThreadPool pool;
  for (int job = 0; job < 100; ++job) {
    pool.Run([&] {
      release.wait();
      ++finished;
    });
  }
  // This job alone can release the hundred before it, so a pool that capped its threads at a
  // hundred or fewer would hang here.
  pool.Run([&] { release.count_down(); });
  pool.Shutdown();
  EXPECT_EQ(finished, 100);
}

TEST(Event, ListenersMayChangeTheListOrDestroyTheEventWhileItIsRaised) {
  auto event = std::make_unique<Event<int>>();
  std::string calls;
  Subscription second, late;
  const Subscription first = event->Add([&](int round) {
    calls += 'a';
    if (round == 2) return event.reset();
    second.Reset();
    late = event->Add([&](int) { calls += 'd'; });
  });
  second = event->Add([&](int) { calls += 'b'; });
  event->Add([&](int) { calls += 'c'; }).Detach();

  event->Invoke(1);
  event->Invoke(2);
  // Round 1 gives "ac": b is ended before its turn, and d, added during the raise, has to wait.
  // Round 2 gives "acd", although a destroys the event first.
  EXPECT_EQ(calls, "acacd");
  EXPECT_FALSE(first);
}

// Large lists keep ended listeners for a while and grow by blocks; whatever the size, a raise calls exactly the
// listeners that were on when it began and are still on, in their order, and the count is of those that are on.
TEST(Event, ARaiseCallsTheLiveListenersInOrderWhateverTheirNumber) {
  for (const int size : {3, 40, 1000, 5000}) {
    Event<> event;
    std::vector<int> calls;
    std::vector<Subscription> subscriptions;
    std::vector<Subscription> added;
    for (int index = 0; index < size; ++index) {
      subscriptions.push_back(event.Add([&, index] {
        calls.push_back(index);
        if (index == 0) {  // listeners added and ended while the raise runs
          added.push_back(event.Add([&] { calls.push_back(-1); }));
          // This ends the last listener before its turn. For size 5000 that is index 4999, which
          // the loop below has already ended, so a second Reset must do no harm.
          subscriptions.back().Reset();
        }
      }));
    }
    for (int index = 1; index < size; index += 3) subscriptions[static_cast<std::size_t>(index)].Reset();
    event.Invoke();
    std::vector<int> expected;
    for (int index = 0; index < size - 1; ++index) {
      if (index % 3 != 1) expected.push_back(index);
    }
    EXPECT_EQ(calls, expected) << size;
    const auto live = static_cast<std::size_t>(expected.size()) + 1;
    EXPECT_EQ(event.Count(), live) << size;

    calls.clear();
    for (std::size_t index = 0; index + 1 < subscriptions.size(); ++index) subscriptions[index].Reset();
    event.Invoke();
    EXPECT_EQ(calls, std::vector<int>{-1}) << size;
    EXPECT_EQ(event.Count(), 1u) << size;
  }
}

// Ending a listener of a small event lets its callback go at once, as a view that ends its listeners expects.
TEST(Event, AnEndedListenerOfASmallEventLetsItsCallbackGo) {
  Event<> event;
  const auto held = std::make_shared<int>(0);
  Subscription kept = event.Add([] {});
  Subscription ended = event.Add([held] {});
  ended.Reset();
  EXPECT_EQ(held.use_count(), 1);
}

}  // namespace
}  // namespace pulselane
