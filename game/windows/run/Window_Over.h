#pragma once

#include <memory>

#include "engine/tween/Tween.h"
#include "framework/Runtime/UI/views/View.h"
#include "game/windows/run/Window_OverVM.h"

namespace pulselane {

class CustomButton;
class Image;
class RichLabel;

/// The result overlay. Showing it records the result, and fills the stars one by one.
class Window_Over : public View {
 public:
  static void Describe(TypeBuilder<Window_Over>& type);

  /// Opens the result of the current run, in place of the in-game window and its overlays. Kept on purpose: public, as
  /// the in-game window opens the result by it.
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
  UILevel GetUILevel() const override { return UILevel::Common; }

  /// Fills the stars earned one after another, each with a sound, and records the result.
  void ShowStar();
  /// Fills one star, and sounds it.
  Tween CreateStarFillTween(const Handle<Image>& img);
  void OfferNextSong(std::shared_ptr<Item_SoundVM> song);
};

}  // namespace pulselane
