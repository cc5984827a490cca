#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/scene/Behaviour.h"

namespace pulselane {

class TimerManager;

/// A countdown in seconds that advances once per frame. Main thread only. It runs whether or not anyone keeps it, but
/// not beyond the scene that it was registered in.
class Timer {
 public:
  /// `onUpdate` gets the elapsed time in every frame. A timer with an owner ends silently when the owner is destroyed.
  static std::shared_ptr<Timer> Register(float duration, std::function<void()> onComplete,
                                         std::function<void(float)> onUpdate = nullptr, bool isLooped = false,
                                         bool useRealTime = false, Handle<Component> autoDestroyOwner = {});

  // These three accept a null timer.
  static void Cancel(const std::shared_ptr<Timer>& timer);
  static void Pause(const std::shared_ptr<Timer>& timer);
  static void Resume(const std::shared_ptr<Timer>& timer);

  static void CancelAllRegisteredTimers();
  static void PauseAllRegisteredTimers();
  static void ResumeAllRegisteredTimers();

  void Cancel();
  void Pause();
  void Resume();

  float Duration() const { return duration_; }
  bool UsesRealTime() const { return usesRealTime_; }
  bool IsLooped() const { return isLooped_; }
  void SetIsLooped(bool isLooped) { isLooped_ = isLooped; }

  bool IsCompleted() const { return isCompleted_; }
  bool IsPaused() const { return elapsedBeforePause_.has_value(); }
  bool IsCancelled() const { return elapsedBeforeCancel_.has_value(); }
  /// Completed, cancelled, or left without its owner.
  bool IsDone() const;

  float GetTimeElapsed() const;
  float GetTimeRemaining() const { return duration_ - GetTimeElapsed(); }
  float GetRatioComplete() const { return GetTimeElapsed() / duration_; }
  float GetRatioRemaining() const { return GetTimeRemaining() / duration_; }

 private:
  friend class TimerManager;

  Timer() = default;

  /// The chosen clock now.
  /// Kept on purpose: the clock values are doubles, as the engine keeps them, so a long session's time does not lose
  /// the precision that a frame needs; the times that a timer reports are floats.
  double GetWorldTime() const;
  double GetFireTime() const { return startTime_ + duration_; }
  double GetTimeDelta() const { return GetWorldTime() - lastUpdateTime_; }
  bool IsDue() const { return GetWorldTime() >= GetFireTime(); }
  void Update();

  float duration_ = 0;
  bool isLooped_ = false;
  bool usesRealTime_ = false;
  bool isCompleted_ = false;
  std::function<void()> onComplete_;
  std::function<void(float)> onUpdate_;
  std::optional<Handle<Component>> owner_;
  double startTime_ = 0;
  double lastUpdateTime_ = 0;
  std::optional<float> elapsedBeforeCancel_;
  std::optional<float> elapsedBeforePause_;
};

/// Owns and advances the timers of the current scene. The first `Timer::Register` creates it.
/// Kept on purpose: it stands beside `Timer` rather than inside it, as the scene's components are described and found
/// by their own names.
class TimerManager : public Behaviour {
 public:
  static void Describe(TypeBuilder<TimerManager>& type);

  /// The timer joins the others at the start of the next pass.
  void RegisterTimer(std::shared_ptr<Timer> timer);
  void CancelAllTimers();
  void PauseAllTimers();
  void ResumeAllTimers();

 protected:
  void Update() override { UpdateAllTimers(); }

 private:
  void UpdateAllTimers();

  std::vector<std::shared_ptr<Timer>> timers_;
  std::vector<std::shared_ptr<Timer>> timersToAdd_;
};

}  // namespace pulselane
