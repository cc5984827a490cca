/*
 * Looks up the run in progress, either leniently, giving null or an empty handle, or strictly, by
 * throwing.
 */
#include "game/play/run/GameContext.h"

#include "base/reflection/TypeBuilder.h"
#include "game/play/run/GameCtrl.h"

namespace pulselane {

std::shared_ptr<GameContext> GameContext::Current() { return GetContext<GameContext>(); }

std::shared_ptr<GameContext> GameContext::Require() {
  if (auto context = Current()) return context;
  throw InvalidOperationError("No run is under way.");
}

RunHandle RunHandle::Current() {
  RunHandle handle;
  if (const auto context = GameContext::Current()) handle.run_ = context->Get<GameCtrl>();
  return handle;
}

std::shared_ptr<GameCtrl> RunHandle::operator->() const {
  // The locked pointer itself is returned, so the controller stays alive until the call made
  // through it is over.
  if (auto run = run_.lock()) return run;
  throw NullReferenceError("The run has gone.");
}

}  // namespace pulselane
