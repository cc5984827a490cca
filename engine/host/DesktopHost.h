#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/host/Application.h"
#include "engine/host/Host.h"

union SDL_Event;

namespace pulselane {

class GlWindow;

/// The host with a window and a real clock. The screen is the largest area of the default shape that fits the window.
/// Losing the focus or being minimised pauses the application; closing the window, SIGINT and SIGTERM quit it.
class DesktopHost : public Host {
 public:
  /// Throws NotSupportedError when there is no display or no OpenGL ES 3.
  explicit DesktopHost(const std::string& title);
  ~DesktopHost() override;

  double Now() const override;
  Vector2 ScreenSize() const override { return screenSize_; }
  void PollEvents(Application& application) override;
  void Present() override;
  std::unique_ptr<SoundOutput> OpenSoundOutput() override { return OpenSoundDevice(); }
  std::unique_ptr<VibrationMotor> OpenVibrationMotor() override { return OpenHapticDevice(); }

 protected:
  /// The two halves of `Present`.
  void ShowFrame();
  void WaitForNextFrame();

 private:
  using SteadyClock = std::chrono::steady_clock;
  class QuitSignals;

  void FitScreen();
  void ChooseFramePeriod();
  void OnWindowEvent(const SDL_Event& event, Application& application);
  void OnInputEvent(const SDL_Event& event);
  void OnFinger(const SDL_Event& event);
  /// From a point of the window, in its own units from the top left.
  Vector2 ToScreen(Vector2 point) const;

  std::unique_ptr<QuitSignals> signals_;
  std::unique_ptr<GlWindow> window_;
  bool minimised_ = false;

  Vector2 windowSize_;
  Vector2 surfaceSize_;
  Vector2 screenSize_;
  Vector2 screenCorner_;

  bool mouseIsDown_ = false;
  /// The finger that each pointer id stands for.
  std::vector<std::optional<std::int64_t>> fingers_;

  SteadyClock::duration framePeriod_;
  SteadyClock::time_point nextFrame_;
};

/// The whole of a desktop program's `main`: opens the window, calls `start`, and runs frames until the application
/// quits. Returns the exit code, after one line on standard error if it is not zero.
int RunOnDesktop(const std::string& title, ApplicationSettings settings, const std::function<void()>& start);

}  // namespace pulselane
