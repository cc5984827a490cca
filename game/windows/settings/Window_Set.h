#pragma once

#include "framework/Runtime/UI/views/View.h"

namespace pulselane {

class CustomButton;
class Image;
class RectTransform;
class RichLabel;
class Toggle;

/// The settings panel needs no state beside the profile.
class Window_SetVM : public ViewModel {};

/// The settings panel, a sub view of the main menu. It makes its own view model.
class Window_Set : public View {
 public:
  static void Describe(TypeBuilder<Window_Set>& type);

  Handle<CustomButton> MusicBtn;
  Handle<CustomButton> SensitivtyBtn;
  /// Shown while vibration is off.
  Handle<Image> VibrateOpenBtn;
  /// Shown while vibration is on.
  Handle<Image> VibrateCloseBtn;
  Handle<CustomButton> VibrateBtn;

  // These only write a line to the log.
  Handle<CustomButton> RateBtn;
  Handle<CustomButton> AboutBtn;
  Handle<CustomButton> LoginStatusBtn;

  // The language chooser. Nothing drives it: the language is the system's.
  Handle<RichLabel> LanguageTxt;
  Handle<Image> DowBtn;
  Handle<Image> UpBtn;
  Handle<Toggle> ChineseToggle;
  Handle<Toggle> EnglishToggle;
  Handle<RectTransform> Node;
  /// Only writes a line to the log.
  Handle<CustomButton> LanguageBtn;

  /// Opens the song-delay calibration.
  void OnMusic();
  /// Leaves for the practice run under the sensitivity panel.
  void OnSensitivty();
  void OnVibrate();
  void OnRate();
  void OnAbout();
  void OnLoginStatus();
  void OnLanguage();
  /// Shows the indicator that matches the profile's vibration flag.
  void RefreshVibrate();

 private:
  void Start() override;
  void OnVmChange() override;
  UILevel GetUILevel() const override { return UILevel::Common; }
};

}  // namespace pulselane
