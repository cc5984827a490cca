#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "base/async/Routine.h"
#include "base/object/Handle.h"

namespace pulselane {

/// A routine that has been started. Yielding it waits for its end.
class RunningRoutine : public YieldInstruction {
 public:
  bool IsRunning() const { return !ended_ && (!owner_ || *owner_); }
  bool KeepWaiting() override { return IsRunning(); }

  /// It is never stepped again. A routine that stops itself finishes the step that it is in.
  void Stop();

 private:
  friend class RoutineRunner;

  void Step();
  void Advance();

  std::vector<Routine> stack_;  // the started routine, then those nested in it
  std::shared_ptr<YieldInstruction> wait_;
  std::optional<Handle<Entity>> owner_;
  std::int64_t steppedInFrame_ = 0;
  bool stepping_ = false;
  bool ended_ = false;
};

/// Lets a routine be stopped or waited for. The routine runs on without it.
using RoutineHandle = std::shared_ptr<RunningRoutine>;

/// Steps routines once a frame, in the order in which they were started. A nested routine begins in the step that
/// yields it, and its parent goes on in the step in which it ends. A failure is logged and ends the whole routine.
/// Main thread only.
class RoutineRunner {
 public:
  static RoutineRunner& Get();

  /// Runs the first step now, and the next in the next frame at the earliest. With an owner, the routine ends when
  /// that is destroyed.
  RoutineHandle Start(Routine routine, std::optional<Handle<Entity>> owner = std::nullopt);

  /// Stops the run that was started with this routine.
  void Stop(const Routine& routine);
  void StopAll(const Handle<Entity>& owner);

  void Step();
  void Clear();

 private:
  template <class Predicate>
  void StopIf(Predicate matches);

  std::vector<RoutineHandle> running_;
};

}  // namespace pulselane
