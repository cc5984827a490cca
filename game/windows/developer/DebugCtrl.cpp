#include "game/windows/developer/DebugCtrl.h"

#include <cstdint>
#include <utility>

#include "engine/device/Console.h"
#include "game/data/UserManager.h"

namespace pulselane {
namespace {

void AddCoins(int amount) {
  auto& coins = UserManager::Ins()->MusicCurrency;
  const std::int64_t total = std::int64_t{coins.Value()} + amount;
  if (!std::in_range<int>(total)) throw OverflowError("The profile cannot hold that many coins.");
  coins.SetValue(static_cast<int>(total));
}

}  // namespace

void DebugCtrl::Describe(TypeBuilder<DebugCtrl>& type) { type.Base<Component>(); }

void DebugCtrl::OnCreate() { Console::Get().Register("coin", "增加金币", &AddCoins); }

}  // namespace pulselane
