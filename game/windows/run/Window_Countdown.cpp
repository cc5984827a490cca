/*
 * Takes one off the view model's number each second, which the bound label shows, and at zero runs
 * the model's action and closes the window.
 */
#include "game/windows/run/Window_Countdown.h"

#include "engine/host/Clock.h"
#include "engine/ui/graphics/Label.h"
#include "framework/Runtime/UI/views/UIManager.h"
#include "game/play/run/GameCtrl.h"

namespace pulselane {

void Window_Countdown::Describe(TypeBuilder<Window_Countdown>& type) {
  type.Base<View>()
      .Attribute(UIAttribute("Window_Countdown"))
      .Field("CountdownText", &Window_Countdown::CountdownText, TransformPath("CountdownText"));
}

void Window_Countdown::OnVmChange() { Binding.Bind(CountdownText, Vm<Window_CountdownVM>().CountDown); }

void Window_Countdown::Update() {
  stepLeft_ -= Clock::DeltaTime();
  if (stepLeft_ > 0) return;
  // A long frame counts as one step, as its excess is dropped.
  stepLeft_ = 1;

  // Held here, as closing lets go of the view model.
  const auto vm = std::static_pointer_cast<Window_CountdownVM>(GetViewModel());
  // From 3 the number goes to 2, 1 and 0, so the action runs at the third step.
  vm->CountDown.SetValue(vm->CountDown.Value() - 1);
  if (vm->CountDown.Value() > 0) return;
  if (vm->Action) vm->Action();
  Close();
}

}  // namespace pulselane
