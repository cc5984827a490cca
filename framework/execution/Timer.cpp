/*
 * A timer stores no running count: it derives its elapsed time from a clock and its start time,
 * which pausing and looping move forward. Registering puts it in a waiting list of the scene's
 * manager, whose next frame pass takes it in, updates it, and drops it once it is done. Callbacks
 * run inside that pass and may register or cancel timers there.
 */
#include "framework/execution/Timer.h"

#include "base/Global.h"
#include "engine/host/Clock.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"

namespace pulselane {
namespace {

Handle<TimerManager>& CurrentManager() { return Global<Handle<TimerManager>>::Get(); }

TimerManager& FindOrCreateManager() {
  // The cached handle tests false once its manager is gone, which leads to a search of the scene
  // and only then to a new manager.
  auto& manager = CurrentManager();
  if (!manager) manager = Scene::Get().FindComponent<TimerManager>();
  if (!manager) manager = SceneObject::Create("TimerManager")->AddComponent<TimerManager>();
  return *manager;
}

}  // namespace

std::shared_ptr<Timer> Timer::Register(float duration, std::function<void()> onComplete,
                                       std::function<void(float)> onUpdate, bool isLooped, bool useRealTime,
                                       Handle<Component> autoDestroyOwner) {
  const std::shared_ptr<Timer> timer(new Timer);
  timer->duration_ = duration;
  timer->onComplete_ = std::move(onComplete);
  timer->onUpdate_ = std::move(onUpdate);
  timer->isLooped_ = isLooped;
  timer->usesRealTime_ = useRealTime;
  // Asks whether an owner was given, not whether it still lives: one that is already destroyed is
  // stored too, and the timer is done from the start.
  if (autoDestroyOwner.WasSet()) timer->owner_ = std::move(autoDestroyOwner);
  // Must follow the setting of `usesRealTime_`, which picks the clock that is read here.
  timer->startTime_ = timer->lastUpdateTime_ = timer->GetWorldTime();
  FindOrCreateManager().RegisterTimer(timer);
  return timer;
}

void Timer::Cancel(const std::shared_ptr<Timer>& timer) {
  if (timer) timer->Cancel();
}

void Timer::Pause(const std::shared_ptr<Timer>& timer) {
  if (timer) timer->Pause();
}

void Timer::Resume(const std::shared_ptr<Timer>& timer) {
  if (timer) timer->Resume();
}

void Timer::CancelAllRegisteredTimers() {
  if (CurrentManager()) CurrentManager()->CancelAllTimers();
}

void Timer::PauseAllRegisteredTimers() {
  if (CurrentManager()) CurrentManager()->PauseAllTimers();
}

void Timer::ResumeAllRegisteredTimers() {
  if (CurrentManager()) CurrentManager()->ResumeAllTimers();
}

void Timer::Cancel() {
  if (IsDone()) return;
  // Read before the pause is cleared: a 10 s timer paused at 2 s and cancelled at 5 s records 2.
  elapsedBeforeCancel_ = GetTimeElapsed();
  elapsedBeforePause_.reset();
}

void Timer::Pause() {
  if (!IsPaused() && !IsDone()) elapsedBeforePause_ = GetTimeElapsed();
}

void Timer::Resume() {
  if (!IsDone()) elapsedBeforePause_.reset();
}

bool Timer::IsDone() const { return isCompleted_ || IsCancelled() || (owner_ && !*owner_); }

float Timer::GetTimeElapsed() const {
  // Caps the value at the duration: a 1 s timer updated at 1.02 s passes exactly 1 to its last
  // `onUpdate_`.
  if (isCompleted_ || IsDue()) return duration_;
  return elapsedBeforeCancel_.value_or(elapsedBeforePause_.value_or(static_cast<float>(GetWorldTime() - startTime_)));
}

double Timer::GetWorldTime() const { return usesRealTime_ ? Clock::RealTime() : Clock::GameTime(); }

void Timer::Update() {
  if (IsDone()) return;
  if (IsPaused()) {
    // Moves the start by the time since the last update, so it must come before `lastUpdateTime_`
    // is overwritten. With start 10 and duration 5, a pause from 12 to 15 moves the start to 13
    // and the firing to 18.
    startTime_ += GetTimeDelta();
    lastUpdateTime_ = GetWorldTime();
    return;
  }
  lastUpdateTime_ = GetWorldTime();

  if (onUpdate_) onUpdate_(GetTimeElapsed());
  // Kept on purpose: a timer that its own update callback has ended (cancelled, or its owner destroyed) does not fire,
  // as a done timer runs no further callback.
  if (IsDone() || !IsDue()) return;

  if (onComplete_) onComplete_();
  // Read after the callback, which can therefore end the loop with `SetIsLooped(false)`.
  if (isLooped_) {
    // Counts from now, not from the due time, so lateness is not made up: a 1 s loop that fires at
    // 1.02 is next due at 2.02.
    startTime_ = GetWorldTime();
  } else {
    isCompleted_ = true;
  }
}

void TimerManager::Describe(TypeBuilder<TimerManager>& type) { type.Base<Behaviour>(); }

// Kept apart from `timers_`, as a callback may register in the middle of a pass and growing that
// list would invalidate the loop.
void TimerManager::RegisterTimer(std::shared_ptr<Timer> timer) { timersToAdd_.push_back(std::move(timer)); }

// Kept on purpose: the list is kept rather than replaced, because a callback may be calling in the middle of a pass
// over it; the timers are cancelled, so the pass drops them.
void TimerManager::CancelAllTimers() {
  for (const auto& timer : timers_) timer->Cancel();
  timersToAdd_.clear();
}

void TimerManager::PauseAllTimers() {
  for (const auto& timer : timers_) timer->Pause();
}

void TimerManager::ResumeAllTimers() {
  for (const auto& timer : timers_) timer->Resume();
}

void TimerManager::UpdateAllTimers() {
  timers_.insert(timers_.end(), timersToAdd_.begin(), timersToAdd_.end());
  timersToAdd_.clear();
  for (const auto& timer : timers_) timer->Update();
  // Erased only after the loop, so that no callback or finished timer shifts the list while it is
  // being walked.
  std::erase_if(timers_, [](const auto& timer) { return timer->IsDone(); });
}

}  // namespace pulselane
