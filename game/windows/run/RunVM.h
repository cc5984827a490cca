#pragma once

#include <memory>

#include "framework/Runtime/UI/views/ViewModel.h"

namespace pulselane {

class GameContext;
class GameCtrl;

/// Base of the models of a run's windows. Each acts on the run that was current when it was made, never on a later one.
class RunVM : public ViewModel {
 public:
  GameContext& Context() const { return *context_; }
  const std::shared_ptr<GameCtrl>& Run() const { return run_; }

 protected:
  /// Throws `InvalidOperationError` outside a run.
  RunVM();

 private:
  std::shared_ptr<GameContext> context_;
  std::shared_ptr<GameCtrl> run_;
};

/// Closes the in-game window and every overlay of a run, those that are still loading too.
void CloseRunWindows();

}  // namespace pulselane
