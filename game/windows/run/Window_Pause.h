#pragma once

#include "framework/Runtime/UI/views/View.h"
#include "game/windows/run/RunVM.h"

namespace pulselane {

class CustomButton;

/// The paused run, and the song that a restart plays.
class Window_PauseVM : public RunVM {
 public:
  explicit Window_PauseVM(int id) : SoundId(id) {}

  ObservableProperty<int> SoundId;
};

/// The overlay of a paused run: go on after a countdown, start over, or quit to the main menu.
class Window_Pause : public View {
 public:
  static void Describe(TypeBuilder<Window_Pause>& type);

  /// Goes back to the run, through the countdown.
  void Back();
  /// Plays the song again from its start.
  void Resume();
  void Quit();

  Handle<CustomButton> BackBtn;
  Handle<CustomButton> ResumeBtn;
  Handle<CustomButton> RestartBtn;

 private:
  void Start() override;
  void OnVmChange() override;
};

}  // namespace pulselane
