/*
 * Connects the rows of the settings panel to what they do. Song delay opens a window, sensitivity
 * navigates to another domain, and vibration changes a flag in the profile; the remaining rows
 * only log. The panel holds no settings itself: its vibration indicators are redrawn from the
 * profile's flag, both when the flag changes and after a tap.
 */
#include "game/windows/settings/Window_Set.h"

#include "base/Debug.h"
#include "engine/ui/controls/Toggle.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/graphics/Label.h"
#include "framework/Runtime/UI/views/UIManager.h"
#include "framework/Runtime/UI/widgets/CustomButton.h"
#include "framework/core/DomainManager.h"
#include "game/data/UserManager.h"
#include "game/startup/DomainEnum.h"
#include "game/windows/settings/Window_AdjustSongDelay.h"

namespace pulselane {

void Window_Set::Describe(TypeBuilder<Window_Set>& type) {
  // Prefixes the path of the scroll list's content, so row("MusicBtn") stands for "Bg/Scroll
  // View/Viewport/Content/MusicBtn". A row moved out of that list needs a full path instead.
  const auto row = [](const std::string& path) { return TransformPath("Bg/Scroll View/Viewport/Content/" + path); };
  type.Base<View>()
      .Attribute(UIAttribute("Window_Set"))
      .Field("MusicBtn", &Window_Set::MusicBtn, row("MusicBtn"))
      .Field("SensitivtyBtn", &Window_Set::SensitivtyBtn, row("SensitivtyBtn"))
      .Field("VibrateOpenBtn", &Window_Set::VibrateOpenBtn, row("VibrateBtn/VibrateOpenBtn"))
      .Field("VibrateCloseBtn", &Window_Set::VibrateCloseBtn, row("VibrateBtn/VibrateCloseBtn"))
      .Field("VibrateBtn", &Window_Set::VibrateBtn, row("VibrateBtn"))
      .Field("RateBtn", &Window_Set::RateBtn, row("RateBtn"))
      .Field("AboutBtn", &Window_Set::AboutBtn, row("AboutBtn"))
      .Field("LoginStatusBtn", &Window_Set::LoginStatusBtn, row("LoginStatusBtn"))
      .Field("LanguageTxt", &Window_Set::LanguageTxt, row("LanguageBtn/LanguageNode/LanguageTxt"))
      .Field("DowBtn", &Window_Set::DowBtn, row("LanguageBtn/LanguageNode/DowBtn"))
      .Field("UpBtn", &Window_Set::UpBtn, row("LanguageBtn/LanguageNode/UpBtn"))
      .Field("ChineseToggle", &Window_Set::ChineseToggle, row("LanguageBtn/Node/ChineseBtn/ChineseToggle"))
      .Field("EnglishToggle", &Window_Set::EnglishToggle, row("LanguageBtn/Node/EnglishBtn/EnglishToggle"))
      .Field("Node", &Window_Set::Node, row("LanguageBtn/Node"))
      .Field("LanguageBtn", &Window_Set::LanguageBtn, row("LanguageBtn"));
}

// The model is empty but still needed, as OnVmChange asks for one of this class before it binds
// the buttons.
void Window_Set::Start() { SetVm(std::make_shared<Window_SetVM>()); }

void Window_Set::OnVmChange() {
  Vm<Window_SetVM>();  // a model of another class is refused
  Binding.BindCommand(MusicBtn, [this] { OnMusic(); });
  Binding.BindCommand(SensitivtyBtn, [this] { OnSensitivty(); });
  Binding.BindCommand(VibrateBtn, [this] { OnVibrate(); });
  Binding.BindCommand(RateBtn, [this] { OnRate(); });
  Binding.BindCommand(AboutBtn, [this] { OnAbout(); });
  Binding.BindCommand(LoginStatusBtn, [this] { OnLoginStatus(); });
  Binding.BindCommand(LanguageBtn, [this] { OnLanguage(); });
  // Kept on purpose: the indicators follow the flag from the start, not only after a toggle, so that they never show
  // the wrong state.
  Binding.BindData(UserManager::Ins()->Shake, [this](bool) { RefreshVibrate(); });
}

// No model is passed along, because the calibration window creates its own when it starts.
void Window_Set::OnMusic() { UIManager::Ins().OpenAsync<Window_AdjustSongDelay>(); }

// Unlike the song delay, this leaves the current domain; confirming the sensitivity there
// navigates to the main scene.
void Window_Set::OnSensitivty() { DomainManager::Ins().BeginNavTo(DomainEnum::Sensitivity); }

void Window_Set::OnVibrate() {
  UserManager::Ins()->SetShake();
  // Has to follow SetShake, as it reads the flag back. It only sets the indicators from that flag,
  // so running once more through the binding changes nothing.
  RefreshVibrate();
}

void Window_Set::RefreshVibrate() {
  const bool shake = UserManager::Ins()->Shake.Value();
  // The two calls take opposite values, so one indicator is active at a time: with the flag true,
  // VibrateOpenBtn is hidden and VibrateCloseBtn is shown.
  VibrateOpenBtn->GetSceneObject()->SetActive(!shake);
  VibrateCloseBtn->GetSceneObject()->SetActive(shake);
}

// The log texts of this and the next three handlers read "open rating", "open about us", "open
// login settings" and "open language settings".
void Window_Set::OnRate() { Debug::Log("打开评价"); }

void Window_Set::OnAbout() { Debug::Log("打开关于我们"); }

void Window_Set::OnLoginStatus() { Debug::Log("打开登录设置"); }

void Window_Set::OnLanguage() { Debug::Log("打开语言设置"); }

}  // namespace pulselane
