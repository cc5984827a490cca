#pragma once

#include "framework/Runtime/UI/views/View.h"
#include "game/windows/menu/Window_MainVM.h"

namespace pulselane {

class CustomButton;
class Image;
class RectTransform;
class ScrollView;

/// The main menu: the song list under its three tabs, or the settings panel. It makes its own view model.
class Window_Main : public View {
 public:
  static void Describe(TypeBuilder<Window_Main>& type);

  Handle<Image> MoinSelected;
  Handle<CustomButton> MoinBtn;
  Handle<Image> HotSelected;
  Handle<CustomButton> HotBtn;
  Handle<Image> MySongsSelected;
  Handle<CustomButton> MySongsBtn;
  Handle<RectTransform> Content;
  Handle<RectTransform> MusicContent;
  Handle<Image> MusicSelected;
  Handle<CustomButton> MusicBtn;
  Handle<Image> SetSelected;
  Handle<CustomButton> SetBtn;

 private:
  void Start() override;
  void OnShow() override;
  void OnVmChange() override;
  UILevel GetUILevel() const override { return UILevel::Common; }

  // The three tabs: all songs, hot songs and collected songs.
  void OnMoin() { SelectTab(SoundType::AllMusic); }
  void OnHot() { SelectTab(SoundType::HotMusic); }
  void OnMySongs() { SelectTab(SoundType::CollectMusic); }
  void SelectTab(SoundType type);
  void OnMusic();
  /// Does nothing until the settings panel has loaded.
  void OnSet();
  void MarkPage(bool songs);

  /// Kept on purpose: the list's scroll view, which a tab stops and sends back to the top.
  Handle<ScrollView> MusicNode;
};

}  // namespace pulselane
