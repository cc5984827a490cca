#include "game/windows/developer/DebugCtrl.h"

#include "engine/device/Console.h"
#include "game/data/UserManager.h"

namespace pulselane {

void DebugCtrl::Describe(TypeBuilder<DebugCtrl>& type) { type.Base<Component>(); }

void DebugCtrl::OnCreate() {
  // Kept on purpose: a grant goes through `AddCoins`, which holds the coins to the range of an int.
  Console::Get().Register(
      "coin", "增加金币", +[](int amount) { UserManager::Ins()->AddCoins(amount); });
}

}  // namespace pulselane
