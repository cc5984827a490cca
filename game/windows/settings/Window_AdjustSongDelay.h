#pragma once

#include <memory>

#include "base/async/Routine.h"
#include "base/async/Task.h"
#include "engine/host/RoutineRunner.h"
#include "framework/Runtime/UI/views/View.h"

namespace pulselane {

class AudioPlayer;
class Button;
class CustomButton;
class Image;
class RichLabel;
class SongPreview;

/// Loops the calibration track in place of the menu's preview, and holds the song delay. Times are milliseconds.
class Window_AdjustSongDelayVM : public ViewModel {
 public:
  /// Where the beat is in the calibration track.
  int OriginSongPos() const { return 1073; }

  /// Takes the song delay from the profile, stores each change of it there, and holds the menu's preview. Kept on
  /// purpose: the track is not loaded here, but by `Create`, as the load outlives this call, and a model under
  /// construction cannot keep itself alive for it.
  Window_AdjustSongDelayVM();

  /// A model whose track is loading: how the window makes its model.
  static std::shared_ptr<Window_AdjustSongDelayVM> Create();

  void OnViewDestroy() override;

  /// Zero until the track has loaded, and for good if it cannot be.
  ObservableProperty<float> TotalSongDuration;
  /// The song delay. Every change goes to the profile at once.
  ObservableProperty<int> Adjust;
  ObservableProperty<float> SoundPlayTime;

 private:
  Task<> LoadSong();
  static Routine PollPosition(std::shared_ptr<Window_AdjustSongDelayVM> model);

  std::shared_ptr<AudioPlayer> audioPlayer_;
  std::shared_ptr<SongPreview> menuPreview_;
  RoutineHandle update_;
  Subscription storing_;
};

/// Draws the calibration track as a time bar, with lines for the play position, the delayed beat and the player's last
/// tap. It makes its own view model.
class Window_AdjustSongDelay : public View {
 public:
  static void Describe(TypeBuilder<Window_AdjustSongDelay>& type);

  /// The local y of a fraction of the track: its start is at the top of the bar.
  float CalcPosByLerp(float lerp) const { return musicBgHeight_ * 0.5f - musicBgHeight_ * lerp; }

  Handle<Button> BtnTriggerClick;
  Handle<Image> imgOriginLine;
  Handle<Image> imgMovingLine;
  Handle<Image> imgPlayerLine;
  Handle<RichLabel> TxtDelay;
  Handle<CustomButton> BtnRight;
  Handle<CustomButton> BtnLeft;
  Handle<CustomButton> BtnConfirm;

 private:
  void Start() override;
  void OnVmChange() override;
  UILevel GetUILevel() const override { return UILevel::Common; }

  /// Shows the line at a time of the track, once the track's length is known.
  void PlaceLine(const Handle<Image>& line, float time) const;

  float musicBgHeight_ = 0;
};

}  // namespace pulselane
