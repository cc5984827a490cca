#pragma once

#include <memory>
#include <string>
#include <utility>

#include "framework/Runtime/UI/views/View.h"
#include "game/windows/run/RunVM.h"

namespace pulselane {

class CustomButton;
class Image;
class Item_SoundVM;
class RichLabel;

/// The result of the current run. Making it pays out the coins, once per run.
class Window_OverVM : public RunVM {
 public:
  explicit Window_OverVM(int musicId);

  int GetMusicCurrency() const;
  int Stars() const;
  /// The model of the song that is offered next; null when the catalogue has none.
  std::shared_ptr<Item_SoundVM> GetSoundVM();

  // The ways on: to a song that still lacks stars, to the same song, to the menu. Only the first one taken counts.
  void Continue();
  void OnAgain();
  void OnBack();

  /// The share of the song that was played, 0 to 1.
  ObservableProperty<float> Progress;
  ObservableProperty<std::string> Name;
  ObservableProperty<int> Score;
  ObservableProperty<std::string> Percent;
  /// The coins earned.
  ObservableProperty<int> CurrencyNumber;
  const int SongId;

 private:
  void PayOut();
  /// True for the first caller only.
  bool TakeWayOut() { return !std::exchange(leaving_, true); }

  bool leaving_ = false;
};

/// The result overlay. Showing it fills the stars one by one, and stores them and the score if they are the best yet.
class Window_Over : public View {
 public:
  static void Describe(TypeBuilder<Window_Over>& type);

  /// Opens the result of the current run, in place of the in-game window and its overlays.
  static void ReplaceRunWindows(int songId);

  Handle<RichLabel> Name;
  Handle<Image> MusicGrade;
  Handle<Image> Star_1;
  Handle<Image> Star_2;
  Handle<Image> Star_3;
  Handle<RichLabel> ScoreText;
  Handle<Image> Progress;
  Handle<RichLabel> ProgressText;
  Handle<RichLabel> MusicCurrency;
  Handle<CustomButton> BackBtn;
  Handle<CustomButton> ContinueBtn;
  Handle<CustomButton> AgainBtn;
  Handle<Image> Item_Sound;

 private:
  void OnShow() override;
  void OnHide() override;
  void OnVmChange() override;

  void OfferNextSong(std::shared_ptr<Item_SoundVM> song);
  void FillStars(int count);
};

}  // namespace pulselane
