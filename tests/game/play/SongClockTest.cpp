/*
 * Checks how far a song clock moves at each step: by the change in the audio position for its
 * first three steps, and by the time that has passed after those. Each case is a list of events
 * played on a headless app, whose host supplies the time. The steps are compared one by one and as
 * a running total from the start time, so an error that cancels out later still shows.
 */
#include <variant>

#include <gtest/gtest.h>

#include "engine/host/HeadlessHost.h"
#include "game/play/run/SongClock.h"
#include "tests/support/HeadlessApp.h"

namespace pulselane {
namespace {

/// A frame of this length, at whose start the audio is at `Audio`; the clock must step by `Step`.
struct Frame {
  double Ms;
  int Audio;
  double Step;
};
/// Time that passes between two frames.
struct Wait {
  double Ms;
};
struct Pause {};
struct Resume {};
using Event = std::variant<Frame, Wait, Pause, Resume>;

// In the first case the audio positions 0, 0 and 45 give steps of 0, 0 and 45; the fourth step
// ignores the jump to 500 and takes the 16 ms of its frame.
TEST(SongClock, FollowsTheAudioForThreeStepsAndThenFrameTimeWithPausesCutOutWhereTheyHappen) {
  const struct {
    const char* What;
    int Start;
    std::vector<Event> Events;
  } cases[] = {
      {"a device that starts late",
       -50,
       {Frame{16, 0, 0}, Frame{16, 0, 0}, Frame{16, 45, 45}, Frame{16, 500, 16}, Frame{20, 520, 20}}},
      {"audio that runs ahead of the frames",
       0,
       {Frame{10, 30, 30}, Frame{10, 60, 30}, Frame{10, 61, 1}, Frame{10, 900, 10}}},
      {"long frames, and an audio position that stands still for one",
       0,
       {Frame{100, 20, 20}, Frame{100, 20, 0}, Frame{100, 220, 200}, Frame{100, 220, 100}}},
      {"a pause during the audio steps, which take up where the audio stopped",
       0,
       {Frame{10, 10, 10}, Pause{}, Frame{10, 10, 0}, Frame{10, 10, 0}, Resume{}, Frame{10, 20, 10}, Frame{10, 30, 10},
        Frame{10, 30, 10}}},
      {"a pause that begins and ends between frames",
       0,
       {Frame{10, 10, 10}, Frame{10, 20, 10}, Frame{10, 30, 10}, Frame{10, 0, 10}, Wait{4}, Pause{}, Frame{10, 0, 0},
        Frame{10, 0, 0}, Wait{7}, Resume{}, Frame{10, 0, 14}, Frame{10, 0, 10}}},
      {"a pause that begins and ends at the start of frames",
       0,
       {Frame{10, 10, 10}, Frame{10, 20, 10}, Frame{10, 30, 10}, Pause{}, Frame{10, 0, 0}, Wait{7}, Resume{},
        Frame{10, 0, 10}}},
  };
  for (const auto& [what, start, events] : cases) {
    SCOPED_TRACE(what);
    HeadlessApp app;
    auto& host = static_cast<HeadlessHost&>(app->GetHost());
    SongClock clock(start);
    bool paused = false;
    double expected = start;
    int frame = 0;
    for (const Event& event : events) {
      // Moves the host's time without running a frame. In the fifth case the 4 ms before the pause
      // count and the 7 ms before the resume do not, so the next step is 4 + 10 = 14.
      if (const auto* wait = std::get_if<Wait>(&event)) host.Advance(wait->Ms / 1000);
      if (std::holds_alternative<Pause>(event)) paused = (clock.Pause(), true);
      if (std::holds_alternative<Resume>(event)) paused = (clock.Resume(), false);
      const auto* step = std::get_if<Frame>(&event);
      if (!step) continue;
      ++frame;
      // The frame's time has to pass before the clock steps, since the later steps measure it.
      app.Step(1, step->Ms / 1000);
      // A paused run does not step its clock.
      if (paused) continue;
      EXPECT_NEAR(clock.Step(step->Audio), step->Step, 1e-3) << "frame " << frame;
      expected += step->Step;
      EXPECT_NEAR(clock.Time(), expected, 1e-3) << "frame " << frame;
    }
  }
}

}  // namespace
}  // namespace pulselane
