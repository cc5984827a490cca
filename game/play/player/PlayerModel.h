#pragma once

#include <memory>

#include "framework/Runtime/UI/observables/ObservableProperty.h"
#include "game/play/chart/NoteTriggerResult.h"
#include "game/play/player/IPlayerView.h"

namespace pulselane {

class GameContext;

/// The player's health in the current run. Kept on purpose: `PlayerFactory` makes it, and puts it on the run's bus, as
/// the bus holds its subscribers weakly, through the `shared_ptr` that owns them, which a constructor cannot reach yet.
class PlayerModel : public Object, public IGameLoop {
 public:
  static void Describe(TypeBuilder<PlayerModel>& type);

  /// The view may be empty. Kept on purpose: throws `InvalidOperationError` outside a run, which has no bus to post on.
  PlayerModel(Handle<IPlayerView> playerView, int songId);

  const Handle<IPlayerView>& PlayerView() const { return playerView_; }
  /// Lane 1 without a view.
  int CurrentTrack() const { return playerView_ ? playerView_->CurrentTrack() : 1; }

  /// Lets the view react to a judgement, then applies the health rule, and posts "PlayerDead" if no health is left.
  virtual Task<> Trigger(NoteTriggerResult result);

  /// Gives health back: more with each revive of the run, and always enough to go on.
  void Resurgence();
  /// Adds milliseconds of play in which misses cost nothing.
  void SetInvincible(int time) { invincibleTimer_ += time; }
  bool IsInvincible() const { return invincibleTimer_ > 0; }

  void GameUpdate(float deltaTime) override;

  /// The subscriber of "GameEnd": the run's revives are counted from 0 again.
  void OnGameEnd(bool win);

  ObservableProperty<int> MaxHp;
  /// Several misses in one frame can take it below 0.
  ObservableProperty<int> CurrentHp;

 private:
  Handle<IPlayerView> playerView_;
  std::weak_ptr<GameContext> context_;
  int resurgenceHp_ = 0;
  int invincibleTimer_ = 0;
};

/// The player of the practice run, who is healed before each judgement.
class NotDeadPlayerModel : public PlayerModel {
 public:
  using PlayerModel::PlayerModel;

  Task<> Trigger(NoteTriggerResult result) override;
};

}  // namespace pulselane
