#pragma once

#include <memory>

#include "game/play/player/IPlayerView.h"

namespace pulselane {

class PlayerModel;

/// Builds the player's side of the current run.
namespace PlayerFactory {

/// `id` is the character's `PlayerData` record.
Task<Handle<IPlayerView>> CreateView(int id, Handle<ITrackContent> trackContent);

/// In the practice domain the model is one that cannot die.
std::shared_ptr<PlayerModel> CreateModel(Handle<IPlayerView> playerView, int songId);

}  // namespace PlayerFactory
}  // namespace pulselane
