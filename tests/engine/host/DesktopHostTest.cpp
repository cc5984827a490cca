/*
 * Drives the real desktop host with synthetic SDL events and real process signals, then checks the
 * pointers, pause state, exit code and error text that result. The fixture picks a video driver
 * through the environment before a host is created and lends each application a temporary data
 * folder. An event is pushed and a frame stepped before anything is read, because the host takes
 * events in during a frame.
 */
#include <csignal>
#include <cstdlib>

#include <SDL2/SDL.h>
#include <gmock/gmock.h>

#include "engine/host/DesktopHost.h"
#include "engine/input/Input.h"
#include "tests/support/HeadlessApp.h"

namespace pulselane {
namespace {

/// Runs the real host on the video driver that needs no display.
class Desktop : public testing::Test {
 protected:
  Desktop() { setenv("SDL_VIDEODRIVER", "offscreen", 1); }
  ~Desktop() override { unsetenv("SDL_VIDEODRIVER"); }

  Application Start() { return Application(std::make_unique<DesktopHost>("Test"), {.DataFolder = folder_.Path()}); }

  // SDL_PushEvent copies the event into its queue, so passing the address of the parameter is
  // enough.
  static void Send(SDL_Event event) {
    SDL_PushEvent(&event);
    Application::Get().Step();
  }
  static void SendWindowEvent(SDL_WindowEventID id) { Send({.window = {.type = SDL_WINDOWEVENT, .event = Uint8(id)}}); }

  TemporaryFolder folder_;
};

TEST_F(Desktop, PointersLandOnTheLetterboxedScreen) {
  Application application = Start();
  // The window is 470 wide but the screen only 270, which leaves a bar of (470 - 270) / 2 = 100 on
  // either side. Window x 110 therefore becomes 10. The y axis is flipped as well: 80 from the top
  // is 480 - 80 = 400 from the bottom.
  SDL_SetWindowSize(SDL_GL_GetCurrentWindow(), 470, 480);
  Send({.button = {.type = SDL_MOUSEBUTTONDOWN, .button = SDL_BUTTON_LEFT, .x = 110, .y = 80}});
  EXPECT_EQ(application.ScreenSize(), Vector2(270, 480));
  EXPECT_THAT(Input::Get().PrimaryPointer(), testing::FieldsAre(0, Vector2(10, 400), true, true, false, testing::_));
  Send({.button = {.type = SDL_MOUSEBUTTONUP, .button = SDL_BUTTON_LEFT}});

  // Finger positions are fractions of the window: 0.5 * 470 - 100 = 135 and 480 - 0.25 * 480 =
  // 360. SDL's ids 71 and 72 become pointers 0 and 1; index 0 is free because the mouse button was
  // released first.
  Send({.tfinger = {.type = SDL_FINGERDOWN, .fingerId = 71, .x = 0.5f, .y = 0.25f}});
  Send({.tfinger = {.type = SDL_FINGERDOWN, .fingerId = 72, .x = 0.5f, .y = 1}});
  EXPECT_THAT(Input::Get().Pointers(),
              testing::ElementsAre(testing::FieldsAre(0, Vector2(135, 360), true, false, false, testing::_),
                                   testing::FieldsAre(1, Vector2(135, 0), true, true, false, testing::_)));

  Send({.key = {.type = SDL_KEYDOWN, .keysym = {.sym = SDLK_BACKQUOTE}}});
  EXPECT_TRUE(Input::Get().KeyPressed("`"));
}

TEST_F(Desktop, PausesUntilBothRestoredAndFocused) {
  Application application = Start();
  application.Step();
  // Each entry is an event and the pause state expected right after it. Restoring the window while
  // the focus is still away must not resume, so the fifth step stays paused.
  const std::pair<SDL_WindowEventID, bool> steps[] = {
      {SDL_WINDOWEVENT_FOCUS_LOST, true}, {SDL_WINDOWEVENT_FOCUS_GAINED, false}, {SDL_WINDOWEVENT_MINIMIZED, true},
      {SDL_WINDOWEVENT_FOCUS_LOST, true}, {SDL_WINDOWEVENT_RESTORED, true},      {SDL_WINDOWEVENT_FOCUS_GAINED, false}};
  for (const auto& [event, paused] : steps) {
    SendWindowEvent(event);
    EXPECT_EQ(application.IsPaused(), paused) << event;
  }
}

TEST_F(Desktop, ClosingAndSignalsQuitInOrder) {
  const std::function<void()> endings[] = {[] { Send({.type = SDL_QUIT}); }, [] { std::raise(SIGINT); },
                                           [] { std::raise(SIGTERM); }};
  for (const auto& end : endings) {
    bool told = false;
    // The outer flag outlives the whole run, so the detached listener can still write to it while
    // the application shuts down.
    const int exitCode = RunOnDesktop("Test", {.DataFolder = folder_.Path()}, [&] {
      Application::Get().Quitting.Add([&] { told = true; }).Detach();
      end();
    });
    EXPECT_EQ(exitCode, 0);
    EXPECT_TRUE(told);
  }
}

TEST_F(Desktop, NoDisplayIsOneLineAndAFailure) {
  // Replaces the driver set by the fixture, whose destructor clears the variable again. The
  // callback fails the test if it is ever entered, and the pattern has to match the complete
  // output, so a second line would not pass.
  setenv("SDL_VIDEODRIVER", "none", 1);
  testing::internal::CaptureStderr();
  EXPECT_NE(RunOnDesktop("Test", {}, [] { FAIL(); }), 0);
  EXPECT_THAT(testing::internal::GetCapturedStderr(),
              testing::MatchesRegex("Test cannot run: [^\n]*no display[^\n]*\n"));
}

}  // namespace
}  // namespace pulselane
