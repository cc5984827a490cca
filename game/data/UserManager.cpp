#include "game/data/UserManager.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <numeric>

#include "engine/device/KeyValueStore.h"
#include "framework/core/StartAttributes.h"
#include "framework/services/log/Log.h"
#include "framework/services/preferences/Preferences.h"
#include "game/data/FailureToast.h"
#include "game/data/songs/SongData.h"

namespace pulselane {
namespace {

/// Present in the store from the first start on.
constexpr std::string_view kFirstLoginMarker = "first_login";

/// A value that cannot be decoded stays in the store as it is, until the property changes. Gives false for it.
bool Restore(const UserManager::Property& property, const Preferences& store) try {
  const Any stored = store.GetObject(property.Name, property.Observable->RawType());
  if (stored.HasValue()) property.Observable->InitValueWithoutCb(stored);
  return true;
} catch (const std::exception& error) {
  Log::Error("The stored", property.Name, "cannot be read, so it starts from its default:", error);
  return false;
}

}  // namespace

void UserManager::Describe(TypeBuilder<UserManager>& type) {
  type.Base<Behaviour>()
      .Attribute(GameStartAttribute())
      .StaticMethod("GameStart", &GameStart, GameStartAttribute())
      .Field("FirstLogin", &UserManager::FirstLogin)
      .Field("ScoreDic", &UserManager::ScoreDic)
      .Field("StarDic", &UserManager::StarDic)
      .Field("CollectSongIds", &UserManager::CollectSongIds)
      .Field("MusicCurrency", &UserManager::MusicCurrency)
      .Field("StarCurrency", &UserManager::StarCurrency)
      .Field("SongAdjustTime", &UserManager::SongAdjustTime)
      .Field("SceneId", &UserManager::SceneId)
      .Field("PlayerId", &UserManager::PlayerId)
      .Field("LastSongId", &UserManager::LastSongId)
      .Field("Shake", &UserManager::Shake)
      .Field("FirstPlaySong", &UserManager::FirstPlaySong)
      .Field("PlayerMoveSensitivity", &UserManager::PlayerMoveSensitivity);
}

std::vector<UserManager::Property> UserManager::StoredProperties() {
  std::vector<Property> properties;
  for (const FieldInfo* field : TypeOf<UserManager>().Fields()) {
    if (field->Attributes.Find<IgnoreSave>()) continue;
    if (auto* observable = field->Get(this).Find<IObservable>()) properties.push_back({field->Name, observable});
  }
  return properties;
}

void UserManager::OnCreate() {
  const auto store = Preferences::GetGlobalPreferences();
  bool lostAny = false;
  for (const Property& property : StoredProperties()) {
    lostAny |= !Restore(property, *store);
    const auto save = [store, name = property.Name](const Any& value) { store->SetObject(name, value); };
    property.Observable->AddListener(save).Detach();
  }
  // Kept on purpose: the player is told of a store that cannot be read, of one whose damage lost a value, and of each
  // save that fails, and the log names each value that cannot be read; left silent, progress would be lost unseen.
  saveFailed_ = KeyValueStore::Get().SaveFailed.Add(FailureToast::ShowStorageFailure);
  if (KeyValueStore::Get().IsUnreadable()) {
    FailureToast::ShowUnreadableStore();
  } else if (lostAny || KeyValueStore::Get().WasDamaged()) {
    FailureToast::ShowStoreRecovery();
  }
  if (store->ContainsKey(kFirstLoginMarker)) FirstLogin.SetValue(false);
  store->SetBool(kFirstLoginMarker, true);
}

const std::vector<int>& UserManager::GetUnlockSongs() const { return SongData::SongIds(); }

void UserManager::AddCoins(int amount) {
  using Limits = std::numeric_limits<int>;
  const std::int64_t total = std::int64_t{MusicCurrency.Value()} + amount;
  MusicCurrency.SetValue(static_cast<int>(std::clamp<std::int64_t>(total, Limits::min(), Limits::max())));
}

void UserManager::SetStar(int songId, int starNumber) {
  if (StarDic.TryGetValue(songId) >= starNumber) return;
  StarDic.Set(songId, starNumber);
  const auto stars = StarDic.Values();
  StarCurrency.SetValue(std::accumulate(stars.begin(), stars.end(), 0));
}

void UserManager::SetScore(int songId, int newScore) {
  if (ScoreDic.TryGetValue(songId) < newScore) ScoreDic.Set(songId, newScore);
}

}  // namespace pulselane
