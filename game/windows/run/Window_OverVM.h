#pragma once

#include <memory>
#include <string>
#include <utility>

#include "framework/Runtime/UI/observables/ObservableProperty.h"
#include "game/windows/run/RunVM.h"

namespace pulselane {

class Item_SoundVM;
struct SongData;

/// The result of the current run. Making it pays out the coins, once per run.
class Window_OverVM : public RunVM {
 public:
  explicit Window_OverVM(int musicId);

  int GetMusicCurrency() const;
  // Kept on purpose: the overlay fills the stars by these, and reports its showing by them.
  int Stars() const;
  /// Reports the result to analytics.
  void Record() const;
  /// The model of the song that is offered next; null when the catalogue has none.
  std::shared_ptr<Item_SoundVM> GetSoundVM();
  /// Plays a song from its start hint, under the waiting overlay, after downloading it if need be; the menu opens when
  /// the download fails.
  Task<> Restart(int songId);

  // The ways on: to a song that still lacks stars, to the same song, to the menu. Kept on purpose: only the first one
  // taken counts: a second tap while the first waits would start another navigation, and replace the run that the
  // first begins.
  void Continue();
  void OnAgain();
  void OnBack();

  /// The share of the song that was played, 0 to 1. Kept on purpose: read once, as the run's clock stands still by now.
  ObservableProperty<float> Progres;
  ObservableProperty<std::string> name;
  ObservableProperty<int> score;
  ObservableProperty<int> SongId;
  ObservableProperty<std::string> percent;
  /// The coins earned.
  ObservableProperty<int> CurrencyNumber;
  /// The run's own record of the song: a refresh may have taken the song out of the catalogue while it was played.
  std::shared_ptr<const SongData> Data;

 private:
  /// Awards the coins, and stores the stars and the score where they are the best yet. Once for each run.
  void PayOut();
  /// True for the first caller only.
  bool TakeWayOut() { return !std::exchange(leaving_, true); }

  bool leaving_ = false;
};

}  // namespace pulselane
