/*
 * Shows the profile's two currencies and pays coins for a video. The window supplies its own model
 * at the start, and that change of model is what sets up the bindings and the button.
 */
#include "game/windows/Window_TopInfo.h"

#include "engine/ui/graphics/Label.h"
#include "framework/Runtime/UI/widgets/CustomButton.h"
#include "game/data/UserManager.h"
#include "game/data/services/AdsMgr.h"

namespace pulselane {
namespace {

constexpr int kFreeCoins = 20;
constexpr char kVideoPosition[] = "Free gold";

}  // namespace

void Window_TopInfo::Describe(TypeBuilder<Window_TopInfo>& type) {
  type.Base<View>()
      .Attribute(UIAttribute("Window_TopInfo"))
      .Field("TxtStar", &Window_TopInfo::TxtStar, TransformPath("top/Star/TxtStar"))
      .Field("TxtCoin", &Window_TopInfo::TxtCoin, TransformPath("top/Coin/TxtCoin"))
      .Field("FreeGoldBtn", &Window_TopInfo::FreeGoldBtn, TransformPath("top/FreeGoldBtn"));
}

void Window_TopInfo::Start() { SetVm(std::make_shared<Window_TopInfoVM>()); }

void Window_TopInfo::OnVmChange() {
  // Bound to the profile's own properties; the model holds no copy of them.
  Binding.Bind(TxtStar, UserManager::Ins()->StarCurrency);
  Binding.Bind(TxtCoin, UserManager::Ins()->MusicCurrency);
  Binding.BindCommand(FreeGoldBtn, [this] { OnFreeGold(); });
}

void Window_TopInfo::OnFreeGold() {
  // Captures nothing of the window, so the reward does not depend on the window still being open
  // when the callback runs.
  AdsMgr::ShowVideo(kVideoPosition, [] {
    // Kept on purpose: added through `AddCoins`, which holds the coins to the range of an int.
    UserManager::Ins()->AddCoins(kFreeCoins);
    return kVideoPosition;
  });
}

}  // namespace pulselane
