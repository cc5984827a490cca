#pragma once

#include "framework/Runtime/UI/views/View.h"

namespace pulselane {

class CustomButton;
class RichLabel;

/// The top bar has no state of its own: it shows the profile.
class Window_TopInfoVM : public ViewModel {};

/// The bar above the main menu: the player's stars and coins, and free coins for a video. It makes its own model.
class Window_TopInfo : public View {
 public:
  static void Describe(TypeBuilder<Window_TopInfo>& type);

  UILevel GetUILevel() const override { return UILevel::Pop; }

  void OnFreeGold();

  Handle<RichLabel> TxtStar;
  Handle<RichLabel> TxtCoin;
  Handle<CustomButton> FreeGoldBtn;

 private:
  void Start() override;
  void OnVmChange() override;
};

}  // namespace pulselane
