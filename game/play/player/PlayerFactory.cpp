/*
 * Loads and places the character's view, then wraps the handle of that view in a health model that
 * listens on the run's bus.
 */
#include "game/play/player/PlayerFactory.h"

#include "base/reflection/TypeBuilder.h"
#include "framework/services/scene/TransformExtension.h"
#include "game/data/tables/Tables.h"
#include "game/play/lanes/ITrackContent.h"
#include "game/play/player/PlayerModel.h"
#include "game/play/run/GameContext.h"
#include "game/play/run/RunTemplates.h"
#include "game/startup/Domains.h"

namespace pulselane::PlayerFactory {

// The parameters are taken by value, so `trackContent` stays in the coroutine's frame while the
// load is awaited.
Task<Handle<IPlayerView>> CreateView(int id, Handle<ITrackContent> trackContent) {
  const Task<Handle<IPlayerView>> loading = InstantiateAs<IPlayerView>(PlayerData::Require(id).Path);
  const Handle<IPlayerView> view = co_await loading;
  TransformExtension::PositionZ(view.As<Component>(), kStageDepth);
  view->Init(trackContent);
  co_return view;
}

std::shared_ptr<PlayerModel> CreateModel(Handle<IPlayerView> playerView, int songId) {
  // `NotDeadPlayerModel` refills health before it applies a judgement: at a maximum of 5, a miss
  // leaves 4.
  const std::shared_ptr<PlayerModel> model = IsCurrentDomain(DomainEnum::Sensitivity)
                                                 ? std::make_shared<NotDeadPlayerModel>(playerView, songId)
                                                 : std::make_shared<PlayerModel>(playerView, songId);
  // Here rather than in the model's constructor, which cannot register: the bus keeps a weak reference to it.
  GameContext::Require()->Message().Register(*model);
  // Some owner must keep this pointer, or the model goes and its subscription with it.
  return model;
}

}  // namespace pulselane::PlayerFactory
