#pragma once

#include <memory>
#include <string>

#include "base/async/Task.h"
#include "framework/Runtime/UI/views/View.h"
#include "game/windows/menu/Item_SoundVM.h"

namespace pulselane {

class CustomButton;
class Image;
class RawImage;
class RichLabel;
class Texture;
class Toggle;

/// A song's card, in the main menu's list and in the result overlay. It is attached to an existing copy of its
/// template. A card holds its cover only while it is near the screen, so a long list costs no more than a short one.
class Item_Sound : public View {
 public:
  static void Describe(TypeBuilder<Item_Sound>& type);

  Handle<RichLabel> Singer;
  Handle<RichLabel> MusicName;
  Handle<Image> Star1;
  Handle<Image> Star2;
  Handle<Image> Star3;
  Handle<CustomButton> PauseBtn;
  Handle<CustomButton> PlayBtn;
  Handle<Image> DownloadProgress;
  Handle<RawImage> HeadIcon;
  Handle<Toggle> CollectToggle;
  Handle<Image> easy;
  Handle<Image> hard;
  Handle<Image> extreme;
  Handle<Image> HotMusic;
  Handle<Image> NewMusic;
  Handle<CustomButton> StartBtn;

 private:
  void Start() override;
  void Update() override;
  void OnShow() override;
  void OnVmChange() override;
  UILevel GetUILevel() const override { return UILevel::Common; }

  void ShowDownloadState(DownloadState state);
  bool IsNearScreen() const;
  /// A picture that cannot be loaded leaves the present one.
  Task<> LoadIcon(std::string path);

  std::shared_ptr<Texture> placeholder_;
  int latestIconLoad_ = 0;
  bool wasNearScreen_ = false;
};

}  // namespace pulselane
