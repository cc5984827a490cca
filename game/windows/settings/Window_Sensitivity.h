#pragma once

#include "framework/Runtime/UI/views/View.h"

namespace pulselane {

class CustomButton;
class RichLabel;

/// Tries out movement sensitivities on the profile itself, and puts the old one back unless the new one is confirmed.
class Window_SensitivityVM : public ViewModel {
 public:
  Window_SensitivityVM();

  /// Keeps the value and returns to the main menu.
  void Confirm();
  void OnViewDestroy() override;

  /// The profile's own value, so the practice run follows every change.
  ObservableProperty<float>& Sensitivity;

 private:
  void RevertUnlessConfirmed();

  float oldSensitivity_;
  bool hasConfirm_ = false;
  Subscription quitting_;
};

/// The panel over the practice run. It makes its own view model.
class Window_Sensitivity : public View {
 public:
  static void Describe(TypeBuilder<Window_Sensitivity>& type);

  Handle<CustomButton> BtnConfirm;
  Handle<CustomButton> BtnLeft;
  Handle<RichLabel> TxtValue;
  Handle<CustomButton> BtnRight;

 private:
  void Start() override;
  void OnVmChange() override;
  UILevel GetUILevel() const override { return UILevel::Common; }
};

}  // namespace pulselane
