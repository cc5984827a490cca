#pragma once

#include <memory>

#include "framework/Runtime/UI/views/ViewModel.h"

namespace pulselane {

class GameContext;
class GameCtrl;

/// Base of the models of a run's windows. Each acts on the run that was current when it was made, never on a later one.
class RunVM : public ViewModel {
 public:
  /// The context's controller.
  const std::shared_ptr<GameCtrl>& Run() const { return run_; }

  /// The run's context, never null.
  const std::shared_ptr<GameContext> context;

 protected:
  /// Kept on purpose: throws `InvalidOperationError` outside a run, where the commands of the window would have no run
  /// to act on. As a base, it takes the run before the model's own values are made.
  RunVM();

 private:
  std::shared_ptr<GameCtrl> run_;
};

/// A share of a song, 0 to 1, in whole percent. It is cut, not rounded, so that only a finished song reads 100.
inline int WholePercent(float share) { return static_cast<int>(share * 100); }

/// Closes the in-game window and every overlay of a run, also those that are still loading.
void CloseRunWindows();

}  // namespace pulselane
