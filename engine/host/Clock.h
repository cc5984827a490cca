#pragma once

#include <cstdint>

namespace pulselane {

/// The application's times, in seconds. Frame times are true elapsed time, neither smoothed nor capped; only time
/// spent with the application paused is left out.
class Clock {
 public:
  static constexpr double kFixedStep = 0.02;

  /// The length of this frame, times the time scale.
  static float DeltaTime() { return static_cast<float>(Get().delta_); }
  static float UnscaledDeltaTime() { return static_cast<float>(Get().unscaledDelta_); }

  /// The sum of all scaled frame times, this frame's included.
  static double GameTime() { return Get().gameTime_; }

  /// The game time at this instant: `GameTime` is that of the frame's start.
  static double GameTimeNow();

  /// The game time of the latest fixed step.
  static double FixedTime() { return static_cast<double>(Get().fixedSteps_) * kFixedStep; }

  /// The time since the application started, at this instant, pauses included. Any thread may ask.
  static double RealTime();

  /// 0 before the first frame.
  static std::int64_t FrameCount() { return Get().frame_; }

  static float TimeScale() { return Get().scale_; }
  static void SetTimeScale(float scale);

 private:
  friend class Application;

  static Clock& Get();

  void BeginFrame();
  void SetPaused(bool paused);
  bool TakeFixedStep();
  void Sample();

  double sampledAt_ = 0;
  double unspent_ = 0;  // time that has passed but is in no frame yet
  double delta_ = 0;
  double unscaledDelta_ = 0;
  double gameTime_ = 0;
  std::int64_t fixedSteps_ = 0;
  std::int64_t frame_ = 0;
  float scale_ = 1;
  bool paused_ = false;
};

}  // namespace pulselane
