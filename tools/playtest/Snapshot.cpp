/*
 * Gathers values from the game's managers and the current run and turns each group into a Json
 * value. The functions keep no state between calls and need no set order; Domain and Run give null
 * while there is nothing to show.
 */
#include "tools/playtest/Snapshot.h"

#include "base/text/Numbers.h"
#include "framework/core/DomainManager.h"
#include "framework/services/json/JsonMapping.h"
#include "game/data/UserManager.h"
#include "game/data/songs/SongData.h"
#include "game/play/player/PlayerModel.h"
#include "game/play/run/GameCtrl.h"
#include "game/startup/DomainEnum.h"

namespace pulselane::Snapshot {

Json Number(float number) { return ParseNumber<double>(NumberText(number)); }

Json Domain() {
  const auto& domain = DomainManager::Ins().CurrentDomain();
  return domain ? Json(Any(static_cast<DomainEnum>(domain->Name())).ToString()) : Json();
}

Json Songs() { return JsonMapper::ToJson(SongData::SongIds()); }

Json Profile() {
  Json::Object profile;
  for (const auto& [name, observable] : UserManager::Ins()->StoredProperties()) {
    const Any value = observable->RawValue();
    // Only floats need the detour through Number; other types are mapped as they are.
    profile.emplace(name, value.Is<float>() ? Number(value.As<float>()) : JsonMapper::ToJson(value));
  }
  return profile;
}

Json Run() {
  const auto context = GameContext::Current();
  const auto run = context ? context->Get<GameCtrl>() : nullptr;
  // Must come before the player is dereferenced below.
  if (!run || !run->IsBuilt()) return {};

  const PlayerModel& player = *run->Player();
  const Vector3 position = player.PlayerView()->Transform()->Position();
  // The cast drops the fraction of the length, so 93.7 would be given as 93.
  return Json::Object{{"song", run->SongId()},
                      {"state", run->GameState.ToString()},
                      {"clock", Number(run->CurrentSoundTime)},
                      {"audio", run->AudioTime()},
                      {"length", static_cast<int>(run->TotalSoundTime.Value())},
                      {"score", run->Score.Value()},
                      {"combo", run->ContinuousHitCount.Value()},
                      {"energy", run->Energy.Value()},
                      {"hp", player.CurrentHp.Value()},
                      {"lane", player.CurrentTrack()},
                      {"x", Number(position.x)},
                      {"y", Number(position.y)},
                      {"theme", run->CurrentColorThemeIndex.Value()}};
}

}  // namespace pulselane::Snapshot
