/*
 * Steps a headless application by hand and checks what a frame does: the order of its phases, how
 * time advances, how routines resume and when the heap is trimmed. A recording behaviour turns
 * calls into letters in one string, so an order of events can be compared as text. Frame lengths
 * are passed in where time matters, which keeps those results independent of the machine.
 */
#include <atomic>
#include <optional>
#include <thread>

#include <gmock/gmock.h>

#include "base/Global.h"
#include "base/async/ThreadPool.h"
#include "engine/host/Clock.h"
#include "engine/host/Waits.h"
#include "engine/scene/Behaviour.h"
#include "tests/support/HeadlessApp.h"

namespace pulselane {
namespace {

// Routines write lower-case letters and hooks write capitals, so both kinds of step can be told
// apart in the same trace.
class Recorder : public Behaviour {
 public:
  Routine Outer() {
    Trace += 'a';
    // Yielding a routine suspends the outer one until the inner has finished. Both 'b' and 'c'
    // then arrive in the same frame, with no extra frame lost on the way back.
    co_yield Inner();
    Trace += 'c';
    co_yield WaitForSeconds(0.1f);
    Trace += 'd';
    while (true) co_yield NextFrame;
  }
  Routine Inner() {
    co_yield NextFrame;
    Trace += 'b';
  }

  std::string Trace;
  bool TraceHooks = false;

 private:
  // The flag serves as the repeat count: false appends the letter zero times, true once.
  void Note(char hook) { Trace.append(TraceHooks, hook); }
  void Start() override { Note('S'); }
  void FixedUpdate() override { Note('F'); }
  void Update() override {
    Note('U');
    // Thrown in both frames after the 'U' is noted. The later letters of the frame must still
    // appear, and each throw must leave one logged error.
    if (TraceHooks) throw Error("goes on regardless");
  }
  void LateUpdate() override { Note('L'); }
};

TEST(Frame, RunsItsStepsInOrderThroughFailures) {
  HeadlessApp app;
  const auto recorder = app.Add<Recorder>();
  recorder->TraceHooks = true;
  // Posts from the Input phase of every frame, yet only one 'P' is expected in two frames: work
  // posted in the first runs in the second, between Update and LateUpdate.
  const auto poster = app->Subscribe(FramePhase::Input, [&] { app->Post([&] { recorder->Trace += 'P'; }); });
  recorder->StartRoutine(recorder->Inner());
  app.Step(2, 0.04);
  EXPECT_EQ(recorder->Trace,
            "SUbL"
            "FFUPL");
  EXPECT_EQ(app.Log.Errors().size(), 2u);
}

TEST(Frame, TimeIsUncappedAndLeavesOutOnlyPauses) {
  HeadlessApp app;
  app.Step(1, 2.5);
  EXPECT_EQ(Clock::DeltaTime(), 2.5f);
  app->SetPaused(PauseReason::Background, true);
  app->SetPaused(PauseReason::Advertising, true);
  app->SetPaused(PauseReason::Background, false);
  // Clearing one reason is not enough while another remains, so these 10 seconds count as paused.
  // Game time ends at 2.5 + 1 * 0.5 = 3, while real time ignores both pause and scale: 2.5 + 10 +
  // 1 = 13.5.
  app.Step(1, 10);
  app->SetPaused(PauseReason::Advertising, false);
  Clock::SetTimeScale(0.5f);
  app.Step(1, 1);
  EXPECT_EQ(Clock::GameTime(), 3);
  EXPECT_EQ(Clock::RealTime(), 13.5);
}

TEST(Routines, NestWaitAndEndWithTheirOwner) {
  HeadlessApp app;
  const auto recorder = app.Add<Recorder>();
  const std::weak_ptr<Recorder> memory = WeakFrom(recorder.Get());
  const RoutineHandle run = recorder->StartRoutine(recorder->Outer());
  // Each pair gives the further frames to step and the trace expected afterwards. Zero frames
  // already yield "a", because starting a routine runs it up to its first yield. The wait is not
  // over after five more frames but is after the sixth.
  for (const auto& [frames, trace] : {std::pair(0, "a"), {1, "abc"}, {5, "abc"}, {1, "abcd"}}) {
    app.Step(frames);
    EXPECT_EQ(recorder->Trace, trace);
  }
  DestroyImmediate(recorder);
  EXPECT_FALSE(run->IsRunning());
  app.Step();
  EXPECT_TRUE(memory.expired());
}

TEST(Application, EachOneStartsWithFreshGlobals) {
  for (int run = 0; run < 2; ++run) {
    HeadlessApp app;
    // The increment leaves 1 behind, which the second round would read if the value survived its
    // application.
    EXPECT_EQ((Global<int, HeadlessApp>::Get()++), 0);
  }
}

TEST(Frames, TheHeapIsTrimmedOnlyInUnwatchedFramesAndAgainAfterALoadDuringATrim) {
  HeadlessApp app;
  HeadlessHost& host = app.Host();
  // A load, as the pool runs it, that one frame sees under way and that is over before the next.
  const auto load = [&] {
    // The worker refers to this local, so the lambda returns only once the application is no
    // longer busy.
    std::atomic<bool> isOver = false;
    ThreadPool::Get().Run([&isOver] { isOver.wait(false); });
    app.Step();
    isOver = true;
    isOver.notify_one();
    while (app->IsBusy()) std::this_thread::yield();
  };
  // Frames until `trims` have begun, and a few hundred more: true when there are that many and no more.
  const auto stepTo = [&](int trims) {
    // The limit turns a trim that never comes into a failed expectation instead of a hang.
    // Yielding gives the other threads time to run. For zero trims this loop ends at once and only
    // the 300 frames below count.
    for (int frame = 0; frame < 100'000 && host.HeapTrims() < trims; ++frame) {
      app.Step();
      std::this_thread::yield();
    }
    for (int frame = 0; frame < 300; ++frame) {
      app.Step();
      std::this_thread::yield();
    }
    return host.HeapTrims() == trims;
  };

  EXPECT_TRUE(stepTo(0)) << "the start-up has loaded, but every frame is watched";
  std::optional<Application::UnwatchedFrames> unwatched = app->LeaveFramesUnwatched();
  EXPECT_TRUE(stepTo(1));
  EXPECT_TRUE(stepTo(1)) << "nothing was loaded since";

  // A held trim counts as begun but does not finish, so the next load falls in the middle of it.
  host.HoldHeapTrims(true);
  load();
  EXPECT_TRUE(stepTo(2));
  load();
  EXPECT_TRUE(stepTo(2)) << "one trim at a time";
  host.HoldHeapTrims(false);
  EXPECT_TRUE(stepTo(3)) << "the load during the trim gets its own";

  host.HoldHeapTrims(true);
  load();
  EXPECT_TRUE(stepTo(4));
  load();
  EXPECT_TRUE(stepTo(4));
  // Giving up the token while a trim is held leaves the latest load without one. That trim stays
  // owed and is made up for below, once frames are unwatched again.
  unwatched.reset();
  host.HoldHeapTrims(false);
  EXPECT_TRUE(stepTo(4)) << "nor once the frames are watched again";

  auto first = app->LeaveFramesUnwatched();
  std::optional<Application::UnwatchedFrames> second = app->LeaveFramesUnwatched();
  EXPECT_TRUE(stepTo(5)) << "what was loaded during the last trim";
  second.reset();
  load();
  EXPECT_TRUE(stepTo(6)) << "a token is still held";

  { [[maybe_unused]] const auto gone = std::move(first); }
  load();
  EXPECT_TRUE(stepTo(6));
  app->SetPaused(PauseReason::Background, true);
  EXPECT_TRUE(stepTo(7)) << "nor does anyone watch a paused application";
}

}  // namespace
}  // namespace pulselane
