#pragma once

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/json/Json.h"
#include "engine/scene/SceneObject.h"
#include "game/startup/GameOptions.h"

namespace pulselane {

class HeadlessHost;

/// Runs the real game on the headless host, and does to it what a player could. Frames run only when it is told to
/// run them. End-to-end tests, benchmarks and the playtest program share it; like the application, there is one at a
/// time, and destroying it quits in order.
///
/// A path starts at a child of the UI root, "Window_Game/PauseBtn"; the segment "#2" is the third active child.
class Driver {
 public:
  static constexpr double kFrameMs = 1000.0 / 60;

  /// A control's name, and its centre in screen pixels.
  struct Control {
    std::string Name;
    Vector2 Centre;
  };

  /// `adjust` may change the application's settings, to give a seed or other content. A `host` takes the place of
  /// the headless one, and frames then last as long as it makes them.
  explicit Driver(const GameOptions& options, const std::function<void(ApplicationSettings&)>& adjust = {},
                  std::unique_ptr<Host> host = nullptr);
  ~Driver();

  /// While a load, a request or a pool job is under way, frames keep to real time.
  void Step(int frames = 1, double frameMs = kFrameMs);
  /// False when the condition still does not hold after `seconds` of frames.
  [[nodiscard]] bool StepUntil(const std::function<bool()>& condition, double seconds = 60);

  /// These throw `TimeoutError` when they wait in vain.
  void Await(const std::function<bool()>& condition, std::string_view what, double seconds = 60);
  /// Until no load, request or pool job has been under way for a few frames.
  void AwaitIdle();
  /// Until the start hint is up and the game is idle.
  void AwaitHint();
  /// Whether a song's run is built, with no waiting overlay over it.
  bool IsHintUp() const;
  /// Taps the first-play guide away, if it is up, and then the start hint.
  void StartSong();

  /// In screen pixels, for the frames that follow.
  void SetPointer(Vector2 position, bool down);
  /// Presses at the object's centre for one frame and releases for one. Throws when it is missing, hidden or covered.
  void Tap(std::string_view path);
  /// A press and its release, by SDL's name for the key.
  void PressKey(std::string_view name);
  void Type(std::string_view text);
  /// Sends the application to the background, or brings it back.
  void SetPaused(bool paused);

  /// Empty when there is no such object.
  Handle<SceneObject> Find(std::string_view path) const;
  /// The controls that a press would reach now, back to front.
  std::vector<Control> Controls() const;
  /// "active", and "text" or "fill" where the object has them. Throws when it is missing.
  Json Get(std::string_view path) const;
  /// The frame, the domain, the windows, the catalogue, the profile and the run; see docs/playtest.md.
  Json State() const;
  /// Draws the current frame into a PNG.
  void Shot(const std::filesystem::path& file) const;

  /// Whether the game has asked to quit. No frames run after that.
  bool HasQuit() const { return application_->IsQuitRequested(); }

 private:
  Handle<SceneObject> Require(std::string_view path) const;
  void StepOnce(double frameMs);
  void AdvanceClock(double frameMs);

  std::atomic<int> errors_ = 0;
  Subscription log_;
  HeadlessHost* steppedHost_ = nullptr;
  std::unique_ptr<Application> application_;
  std::chrono::steady_clock::time_point lastFrameAt_;
  Vector2 pointerPosition_;
  bool pointerDown_ = false;
};

}  // namespace pulselane
