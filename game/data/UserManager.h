#pragma once

#include <string>
#include <vector>

#include "framework/Runtime/UI/observables/ObservableDictionary.h"
#include "framework/Runtime/UI/observables/ObservableList.h"
#include "framework/Runtime/UI/observables/ObservableProperty.h"
#include "framework/core/MonoSingleton.h"

namespace pulselane {

/// The player's profile. There is no save call: each described observable is read from the global preference store
/// when the profile is created, and written back under its own name whenever it changes.
class UserManager : public MonoSingleton<UserManager> {
 public:
  /// Marks a described observable that is neither loaded nor saved.
  class IgnoreSave : public Attribute {};

  /// A stored property with its key. Kept on purpose: this and `StoredProperties` are public for the playtest's
  /// snapshot, which lists the stored properties by the rule that loads them.
  struct Property {
    std::string Name;
    IObservable* Observable;
  };

  static void Describe(TypeBuilder<UserManager>& type);
  static void GameStart() { Ins(); }

  std::vector<Property> StoredProperties();

  void SetShake() { Shake.SetValue(!Shake.Value()); }

  /// Every song is open to the player.
  bool CheckSongUnlock(int /*songId*/) const { return true; }
  const std::vector<int>& GetUnlockSongs() const;

  /// A negative amount takes coins away. Kept on purpose: the result, the top bar's video and the console add coins
  /// through this, so that the sum stops at the limits of an `int` instead of wrapping round to a debt.
  void AddCoins(int amount);

  /// These keep a song's best result.
  void SetStar(int songId, int starNumber);
  void SetScore(int songId, int newScore);

  /// True throughout the first run on a device.
  ObservableProperty<bool> FirstLogin{true};
  /// The best score and the best stars, by song id.
  ObservableDictionary<int, int> ScoreDic;
  ObservableDictionary<int, int> StarDic;
  /// In the order collected.
  ObservableList<int> CollectSongIds;
  /// The coins.
  ObservableProperty<int> MusicCurrency;
  /// The sum of `StarDic`.
  ObservableProperty<int> StarCurrency;
  /// Where the song clock starts, in milliseconds.
  ObservableProperty<int> SongAdjustTime{-50};
  ObservableProperty<int> SceneId{1};
  ObservableProperty<int> PlayerId{3};
  /// Kept on purpose: public for the start-up, which goes back to it when the last song has left the catalogue.
  static constexpr int kDefaultLastSongId = 1;
  /// The song that the next start plays at once.
  ObservableProperty<int> LastSongId{kDefaultLastSongId};
  /// Whether hits vibrate.
  ObservableProperty<bool> Shake{true};
  /// True until the first result has been shown.
  ObservableProperty<bool> FirstPlaySong{true};
  ObservableProperty<float> PlayerMoveSensitivity{7.0f};

 private:
  void OnCreate() override;

  Subscription saveFailed_;
};

}  // namespace pulselane
