#include "game/windows/run/RunVM.h"

#include "framework/Runtime/UI/views/UIManager.h"
#include "game/play/run/GameCtrl.h"
#include "game/windows/run/Window_Countdown.h"
#include "game/windows/run/Window_Game.h"
#include "game/windows/run/Window_Over.h"
#include "game/windows/run/Window_Pause.h"
#include "game/windows/run/Window_Resurgence.h"

namespace pulselane {

RunVM::RunVM() : context(GameContext::Require()), run_(context->Get<GameCtrl>()) {}

// Beyond the in-game window and the result, the run's overlays close too: one left open would outlive its run, and its
// buttons would act on a run that is gone. Windows still loading are closed once open, so none appears after the exit.
void CloseRunWindows() {
  UIManager::Ins().CloseOnceOpen<Window_Game, Window_Pause, Window_Countdown, Window_Resurgence, Window_Over>();
}

}  // namespace pulselane
