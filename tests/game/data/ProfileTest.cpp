/*
 * Checks that the player's profile outlasts a restart on the same data folder, and when a value is
 * written at all. Each test gets the profile from Restart(), changes it, and then compares either
 * all of it, as a JSON snapshot, or single values and the raw entries of the key-value store.
 * ChangeEverything() and `changed_` belong together: the second is the snapshot that the first
 * must lead to after a restart, so a new field needs both.
 */
#include <gmock/gmock.h>

#include "engine/device/KeyValueStore.h"
#include "framework/services/preferences/Preferences.h"
#include "game/data/UserManager.h"
#include "tests/support/HeadlessApp.h"
#include "tools/playtest/Snapshot.h"

namespace pulselane {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

class ProfileTest : public testing::Test {
 protected:
  /// Starts the application anew on the same data folder.
  UserManager& Restart() {
    // The old application is gone before the new one is built, so two never share the folder.
    app_.reset();
    app_.emplace(ApplicationSettings{.DataFolder = folder_.Path()});
    return *UserManager::Ins();
  }

  // Moves all of the snapshot but FirstLogin away from its defaults, so that a value that was not
  // stored shows after a restart.
  static void ChangeEverything(UserManager& profile) {
    profile.SetScore(7, 250);
    // This raises StarCurrency from 0 to 2 as well, which no other call here does.
    profile.SetStar(7, 2);
    for (const int song : {5, 3, 9}) profile.CollectSongIds.Add(song);
    profile.CollectSongIds.Remove(3);
    profile.MusicCurrency.SetValue(40);
    profile.SongAdjustTime.SetValue(15);
    profile.SceneId.SetValue(2);
    profile.PlayerId.SetValue(4);
    profile.LastSongId.SetValue(7);
    // A toggle: from the default true to false.
    profile.SetShake();
    profile.FirstPlaySong.SetValue(false);
    profile.PlayerMoveSensitivity.SetValue(3.3f);
  }

  // FirstLogin is false because a second start finds the marker that the first one stored.
  const Json changed_ = Json::Parse(R"({"FirstLogin": false, "ScoreDic": {"7": 250}, "StarDic": {"7": 2},
    "CollectSongIds": [5, 9], "MusicCurrency": 40, "StarCurrency": 2, "SongAdjustTime": 15, "SceneId": 2, "PlayerId": 4,
    "LastSongId": 7, "Shake": false, "FirstPlaySong": false, "PlayerMoveSensitivity": 3.3})");

  TemporaryFolder folder_;
  // Declared after the folder, so it is destroyed before the folder is.
  std::optional<HeadlessApp> app_;
};

TEST_F(ProfileTest, TheFirstRunHasTheDefaultsAndStoresOnlyItsMarker) {
  Restart();
  EXPECT_EQ(Snapshot::Profile().Write(),
            Json::Parse(R"({"FirstLogin": true, "ScoreDic": {}, "StarDic": {}, "CollectSongIds": [], "MusicCurrency": 0,
              "StarCurrency": 0, "SongAdjustTime": -50, "SceneId": 1, "PlayerId": 3, "LastSongId": 1, "Shake": true,
              "FirstPlaySong": true, "PlayerMoveSensitivity": 7.0})")
                .Write());
  // Reading a default does not store it.
  EXPECT_EQ(KeyValueStore::Get().GetString("_GLOBAL_._KEYS_"), "first_login");
}

TEST_F(ProfileTest, EveryChangeOutlastsRestarts) {
  ChangeEverything(Restart());
  Restart();
  EXPECT_EQ(Snapshot::Profile().Write(), changed_.Write());

  // A collection that was loaded goes on saving.
  UserManager::Ins()->SetScore(8, 10);
  EXPECT_EQ(Restart().ScoreDic.Items(), (OrderedMap<int, int>{{7, 250}, {8, 10}}));
}

TEST_F(ProfileTest, OnlyABetterResultCounts) {
  UserManager& profile = Restart();
  for (const auto& [song, result] : {std::pair{7, 2}, {7, 1}, {8, 0}, {9, 1}, {9, 3}}) {
    profile.SetStar(song, result);
    profile.SetScore(song, result);
  }
  const OrderedMap<int, int> best{{7, 2}, {8, 0}, {9, 3}};
  EXPECT_EQ(profile.StarDic.Items(), best);
  EXPECT_EQ(profile.ScoreDic.Items(), best);
  // Only the gain over the old result is added: 2 for song 7, then 1 and 2 for song 9.
  EXPECT_EQ(profile.StarCurrency.Value(), 5);
}

TEST_F(ProfileTest, AValueSetToWhatItHoldsIsNotWrittenAgain) {
  UserManager& profile = Restart();
  profile.SetScore(7, 250);
  KeyValueStore& store = KeyValueStore::Get();
  // The planted text would be replaced by any write of the scores, which makes such a write
  // visible.
  store.SetString("_GLOBAL_.ScoreDic", "as stored before");
  const std::optional<std::string> keys = store.GetString("_GLOBAL_._KEYS_");

  profile.SetScore(7, 250);
  profile.Shake.SetValue(profile.Shake.Value());
  EXPECT_EQ(store.GetString("_GLOBAL_.ScoreDic"), "as stored before");
  EXPECT_EQ(store.GetString("_GLOBAL_._KEYS_"), keys) << "nothing is written for the unchanged flag";

  // Two toggles lead back to true, but the value did change in between, so its key is now listed.
  profile.SetShake();
  profile.SetShake();
  EXPECT_THAT(store.GetString("_GLOBAL_._KEYS_").value_or(""), HasSubstr("Shake"));
  EXPECT_TRUE(Restart().Shake.Value());
}

TEST_F(ProfileTest, AnUndecodableValueFallsBackAndTheOthersLoad) {
  ChangeEverything(Restart());
  const auto store = Preferences::GetGlobalPreferences();
  // These two are stored in the proper form and fail only when their content is decoded; the third
  // is planted beneath the preferences, where even the form is wrong.
  store->SetString("ScoreDic", R"({"7": 250, "8": "many"})");
  store->SetString("MusicCurrency", "plenty");
  KeyValueStore::Get().SetString("_GLOBAL_.LastSongId", "not even Base64!");

  UserManager& profile = Restart();
  Json expected = changed_;
  // One bad entry costs the whole dictionary: the 250 of song 7 goes too.
  expected.Set("ScoreDic", Json::Object());
  expected.Set("MusicCurrency", 0);
  expected.Set("LastSongId", 1);
  EXPECT_EQ(Snapshot::Profile().Write(), expected.Write());
  EXPECT_THAT(app_->Log.Errors(),
              ElementsAre(HasSubstr("ScoreDic"), HasSubstr("MusicCurrency"), HasSubstr("LastSongId")));
  EXPECT_EQ(KeyValueStore::Get().GetString("_GLOBAL_.LastSongId"), "not even Base64!");

  profile.MusicCurrency.SetValue(5);
  EXPECT_EQ(Restart().MusicCurrency.Value(), 5);
}

}  // namespace
}  // namespace pulselane
