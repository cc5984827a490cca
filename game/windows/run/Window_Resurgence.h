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
  static constexpr float kOfferSeconds = 5;

  /// `percent` is the share of the song that was played, 0 to 1.
  Window_ResurgenceVM(float percent, int songId);

  /// The time left, in whole seconds and as a share of the offer.
  ObservableProperty<float> Times{kOfferSeconds};
  ObservableProperty<float> Progress{1.0f};
  ObservableProperty<std::string> Percents;
  const int MusicId;
};

/// Offers a dead player a revive for a video. Declining it, or letting it run out, leads to the result.
class Window_Resurgence : public View {
 public:
  static void Describe(TypeBuilder<Window_Resurgence>& type);

  void PlayVideo();
  /// Declines the offer, or lets it run out: the run ends and the result opens.
  void close();

  Handle<CustomButton> BackBtn;
  Handle<Image> ProgressBar;
  Handle<RichLabel> DownTime;
  Handle<CustomButton> ContinueBtn;
  Handle<RichLabel> PercentText;

 private:
  void Start() override;
  void Update() override { SetTimes(); }
  void OnVmChange() override;

  void SetTimes();
  void Revive();

  float stepLeft_ = 1;
  float offerLeft_ = Window_ResurgenceVM::kOfferSeconds;
};

}  // namespace pulselane
