/*
 * Changes the movement sensitivity directly in the profile while the player tries it out, and
 * remembers the value it started from. Confirming marks the new value as kept and navigates away;
 * destroying the view or quitting the application without that mark restores the old one.
 */
#include "game/windows/settings/Window_Sensitivity.h"

#include "base/text/Numbers.h"
#include "engine/ui/graphics/Label.h"
#include "framework/Runtime/UI/widgets/CustomButton.h"
#include "framework/core/DomainManager.h"
#include "framework/core/GameLoop.h"
#include "game/data/UserManager.h"
#include "game/startup/DomainEnum.h"

namespace pulselane {
namespace {

constexpr float kStep = 0.1f;

}  // namespace

// Sensitivity is a reference, so the old value has to be copied here, before a button can change
// it. From 1.0, three taps to the right make the profile hold about 1.3 at once; leaving
// unconfirmed sets 1.0 again.
Window_SensitivityVM::Window_SensitivityVM()
    : Sensitivity(UserManager::Ins()->PlayerMoveSensitivity),
      oldSensitivity_(Sensitivity.Value()),
      // Kept on purpose: also at a quit with the panel still open: a value that was only being tried must not be kept
      // unconfirmed.
      quitting_(GameLoop::Ins()->OnApplicationQuitEvent.Add([this] { RevertUnlessConfirmed(); })) {}

void Window_SensitivityVM::Confirm() {
  // Set before the navigation, since a view destroyed on the way out would otherwise revert the
  // value.
  hasConfirm_ = true;
  DomainManager::Ins().BeginNavTo(DomainEnum::MainScene);
}

void Window_SensitivityVM::OnViewDestroy() {
  // The quit handler captures this model by a bare pointer, so it is dropped as soon as the view
  // goes.
  quitting_.Reset();
  RevertUnlessConfirmed();
}

void Window_SensitivityVM::RevertUnlessConfirmed() {
  if (!hasConfirm_) Sensitivity.SetValue(oldSensitivity_);
}

void Window_Sensitivity::Describe(TypeBuilder<Window_Sensitivity>& type) {
  type.Base<View>()
      .Attribute(UIAttribute("Window_Sensitivity"))
      .Field("BtnConfirm", &Window_Sensitivity::BtnConfirm, TransformPath("BtnConfirm"))
      .Field("BtnLeft", &Window_Sensitivity::BtnLeft, TransformPath("BtnLeft"))
      .Field("TxtValue", &Window_Sensitivity::TxtValue, TransformPath("Image/TxtValue"))
      .Field("BtnRight", &Window_Sensitivity::BtnRight, TransformPath("BtnRight"));
}

void Window_Sensitivity::Start() { SetVm(std::make_shared<Window_SensitivityVM>()); }

void Window_Sensitivity::OnVmChange() {
  auto& vm = Vm<Window_SensitivityVM>();
  Binding.BindCommand(BtnLeft, [&vm] { vm.Sensitivity.SetValue(vm.Sensitivity - kStep); });
  Binding.BindCommand(BtnRight, [&vm] { vm.Sensitivity.SetValue(vm.Sensitivity + kStep); });
  Binding.BindCommand(BtnConfirm, [&vm] { vm.Confirm(); });
  Binding.Bind(TxtValue, vm.Sensitivity, [](float sensitivity) { return NumberText(sensitivity, ".0"); });
}

}  // namespace pulselane
