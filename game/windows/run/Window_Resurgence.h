#pragma once

#include <string>

#include "framework/Runtime/UI/views/View.h"
#include "game/windows/run/RunVM.h"

namespace pulselane {

class CustomButton;
class Image;
class RichLabel;

/// The time that is left of a revive offer, and how far the player got.
class Window_ResurgenceVM : public RunVM {
 public:
  /// `percent` is the share of the song that was played, 0 to 1.
  Window_ResurgenceVM(float percent, int SongId);

  /// The time left, in whole seconds and as a share of the offer.
  ObservableProperty<float> Times{5.0f};
  ObservableProperty<float> Progress{0.0f};
  /// The share of the song that was played, in whole percent. Kept on purpose: it is held to 0 to 100: the song clock
  /// starts below 0 and its last step can pass the song's end, and "-1%" or "101%" would be plainly wrong.
  ObservableProperty<std::string> percents;
  /// The share as it was given; nothing reads it.
  ObservableProperty<float> GameProgres;
  ObservableProperty<int> musicId;
};

/// Offers a dead player a revive for a video. Declining it, or letting it run out, leads to the result.
class Window_Resurgence : public View {
 public:
  static void Describe(TypeBuilder<Window_Resurgence>& type);

  void PlayVideo();
  /// Declines the offer, or lets it run out: the run ends and the result opens.
  void close();
  /// Counts the offer down by a frame; at its end, `close`.
  void SetTimes();

  Handle<CustomButton> BackBtn;
  Handle<Image> ProgressBar;
  Handle<RichLabel> DownTime;
  Handle<CustomButton> ContinueBtn;
  Handle<RichLabel> PercentText;

 private:
  void Start() override;
  void Update() override { SetTimes(); }
  void OnVmChange() override;

  void Revive();

  static constexpr float kOfferSeconds = 5;

  float stepLeft_ = 1;
  float offerLeft_ = kOfferSeconds;
};

}  // namespace pulselane
