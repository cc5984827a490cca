#include "game/play/player/PlayerModel.h"

#include <algorithm>

#include "base/reflection/TypeBuilder.h"
#include "game/data/services/ConfigCtrl.h"
#include "game/play/run/GameContext.h"

namespace pulselane {
namespace {

/// The health that a run starts with, and that its first revive gives.
struct Health {
  int Max;
  int Resurgence;
};

Health HealthFor(int songId) {
  // The first song is where the game is learnt, so it is forgiving whatever the tuning says.
  if (songId == 1) return {.Max = 5, .Resurgence = 2};
  const ConfigCtrl& tuning = *ConfigCtrl::Ins();
  return {.Max = tuning.GetHp().value_or(2), .Resurgence = tuning.GetDefaultResurgenceHp().value_or(1)};
}

}  // namespace

void PlayerModel::Describe(TypeBuilder<PlayerModel>& type) {
  type.Method("OnGameEnd", &PlayerModel::OnGameEnd, SubscriberAttribute(GameContext::kGameEnd));
}

PlayerModel::PlayerModel(Handle<IPlayerView> playerView, int songId)
    : playerView_(std::move(playerView)), context_(GameContext::Require()) {
  const Health health = HealthFor(songId);
  MaxHp.SetValue(health.Max);
  CurrentHp.SetValue(health.Max);
  resurgenceHp_ = health.Resurgence;
  // Kept on purpose: a run that was restarted has not ended, and has left its count behind, which would raise this
  // run's revives.
  ConfigCtrl::Ins()->ResurgenceCount = 0;
}

Task<> PlayerModel::Trigger(NoteTriggerResult result) {
  if (playerView_ && result.TriggerView) co_await playerView_->Trigger(result.ActualTriggerResult);
  if (!result.TriggerPlayerModel) co_return;
  if (!result.ActualTriggerResult && !IsInvincible()) CurrentHp.SetValue(CurrentHp.Value() - 1);
  if (CurrentHp.Value() > 0) co_return;
  if (const auto context = context_.lock()) context->Message().Post(GameContext::kPlayerDead);
}

void PlayerModel::Resurgence() {
  ConfigCtrl& tuning = *ConfigCtrl::Ins();
  const int gain = std::min(tuning.CalcResurgenceHp(resurgenceHp_), MaxHp.Value());
  // Kept on purpose: health at the death may be below 0 after several misses in one frame; a revive that left it there
  // would be followed by another death at the next judgement, so it gives at least 1.
  CurrentHp.SetValue(std::max(CurrentHp.Value() + gain, 1));
  ++tuning.ResurgenceCount;
}

void PlayerModel::GameUpdate(float deltaTime) {
  if (IsInvincible()) invincibleTimer_ -= static_cast<int>(deltaTime);
}

void PlayerModel::OnGameEnd(bool /*win*/) { ConfigCtrl::Ins()->ResurgenceCount = 0; }

Task<> NotDeadPlayerModel::Trigger(NoteTriggerResult result) {
  CurrentHp.SetValue(MaxHp.Value());
  return PlayerModel::Trigger(result);
}

}  // namespace pulselane
