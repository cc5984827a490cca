/*
 * Runs each started routine as a stack whose top is the innermost nested one, stepped at most once
 * per frame until the stack is empty, it is stopped or its owner goes. Stopping a run frees its
 * frames but leaves its entry in the list until the sweep that ends the runner's Step, or until
 * Clear, so a loop over the list can go on while routines start and stop each other.
 */
#include "engine/host/RoutineRunner.h"

#include "base/Debug.h"
#include "base/Error.h"
#include "base/Global.h"
#include "engine/host/Clock.h"

namespace pulselane {

void RunningRoutine::Stop() {
  ended_ = true;
  // The routine is in the middle of a step, so its frame must live on; Step calls Stop again
  // afterwards to free it.
  if (stepping_) return;
  // Released from locals, because the routine's frame may hold the last reference to this object.
  const auto wait = std::move(wait_);
  const auto stack = std::move(stack_);
}

void RunningRoutine::Step() {
  steppedInFrame_ = Clock::FrameCount();
  stepping_ = true;
  try {
    if (IsRunning() && !(wait_ && wait_->KeepWaiting())) Advance();
  } catch (...) {
    ended_ = true;
    Debug::LogException(std::current_exception());
  }
  stepping_ = false;
  // Also marks a run whose owner has gone as ended, which the sweep in the runner's Step looks
  // for.
  if (!IsRunning()) Stop();
}

void RunningRoutine::Advance() {
  while (IsRunning()) {
    if (!stack_.back().MoveNext()) {
      stack_.pop_back();
      ended_ |= stack_.empty();
    } else if (const Yielded& yielded = stack_.back().Current(); yielded.Nested) {
      stack_.push_back(yielded.Nested);
    } else {
      wait_ = yielded.Wait;
      return;
    }
  }
}

RoutineRunner& RoutineRunner::Get() { return Global<RoutineRunner>::Get(); }

RoutineHandle RoutineRunner::Start(Routine routine, std::optional<Handle<Entity>> owner) {
  if (!routine) throw ArgumentNullError("routine");
  auto run = std::make_shared<RunningRoutine>();
  run->stack_.push_back(std::move(routine));
  run->owner_ = std::move(owner);
  running_.push_back(run);
  run->Step();
  return run;
}

// By index here and below: steps and destructors may start further routines.
template <class Predicate>
void RoutineRunner::StopIf(Predicate matches) {
  for (std::size_t index = 0; index < running_.size(); ++index) {
    if (matches(*running_[index])) running_[index]->Stop();
  }
}

void RoutineRunner::Stop(const Routine& routine) {
  StopIf([&](const RunningRoutine& run) { return !run.stack_.empty() && run.stack_.front() == routine; });
}

void RoutineRunner::StopAll(const Handle<Entity>& owner) {
  StopIf([&](const RunningRoutine& run) { return run.owner_ && *run.owner_ == owner; });
}

void RoutineRunner::Step() {
  for (std::size_t index = 0; index < running_.size(); ++index) {
    // A routine started during this pass is appended and reached here, but has had its step for
    // this frame.
    if (running_[index]->steppedInFrame_ != Clock::FrameCount()) running_[index]->Step();
  }
  std::erase_if(running_, [](const RoutineHandle& run) { return run->ended_; });
}

void RoutineRunner::Clear() {
  StopIf([](const RunningRoutine&) { return true; });
  running_.clear();
}

}  // namespace pulselane
