#include "game/windows/menu/Window_Main.h"

#include "engine/ui/controls/ScrollView.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/layout/Layout.h"
#include "framework/Runtime/UI/widgets/CustomButton.h"
#include "game/windows/menu/Item_Sound.h"
#include "game/windows/settings/Window_Set.h"

namespace pulselane {

void Window_Main::Describe(TypeBuilder<Window_Main>& type) {
  const auto tab = [](const std::string& path) { return TransformPath("bottom/MusicContent/TopBtnNode/" + path); };
  const auto bar = [](const std::string& path) { return TransformPath("bottom/BottomBtnNode/" + path); };
  type.Base<View>()
      .Attribute(UIAttribute("Window_Main"))
      .Field("MoinSelected", &Window_Main::MoinSelected, tab("MoinBtn/MoinSelected"))
      .Field("MoinBtn", &Window_Main::MoinBtn, tab("MoinBtn"))
      .Field("HotSelected", &Window_Main::HotSelected, tab("HotBtn/HotSelected"))
      .Field("HotBtn", &Window_Main::HotBtn, tab("HotBtn"))
      .Field("MySongsSelected", &Window_Main::MySongsSelected, tab("MySongsBtn/MySongsSelected"))
      .Field("MySongsBtn", &Window_Main::MySongsBtn, tab("MySongsBtn"))
      .Field("MusicNode", &Window_Main::MusicNode, TransformPath("bottom/MusicContent/MusicNode"))
      .Field("Content", &Window_Main::Content, TransformPath("bottom/MusicContent/MusicNode/Viewport/Content"))
      .Field("MusicContent", &Window_Main::MusicContent, TransformPath("bottom/MusicContent"))
      .Field("MusicSelected", &Window_Main::MusicSelected, bar("MusicBtn/MusicSelected"))
      .Field("MusicBtn", &Window_Main::MusicBtn, bar("MusicBtn"))
      .Field("SetSelected", &Window_Main::SetSelected, bar("SetBtn/SetSelected"))
      .Field("SetBtn", &Window_Main::SetBtn, bar("SetBtn"));
}

void Window_Main::Start() {
  SetVm(Window_MainVM::Create());
  AddSubView<Window_Set>();
}

void Window_Main::OnVmChange() {
  const auto& vm = Vm<Window_MainVM>();
  Binding.BindViewList<Item_Sound>(vm.SoundVms, Handle<Transform>(Content));
  Binding.BindCommand(MoinBtn, [this] { OnMoin(); });
  Binding.BindCommand(HotBtn, [this] { OnHot(); });
  Binding.BindCommand(MySongsBtn, [this] { OnMySongs(); });
  Binding.BindCommand(MusicBtn, [this] { OnMusic(); });
  Binding.BindCommand(SetBtn, [this] { OnSet(); });
}

void Window_Main::OnShow() {
  // Kept on purpose: the menu is opaque, and would hide the toast that says why the player has come here (a run or a
  // download that failed), which is opened before it.
  Go()->GetTransform()->SetAsFirstSibling();
  OnMoin();
  OnMusic();
}

void Window_Main::SelectTab(SoundType type) {
  MoinSelected->GetSceneObject()->SetActive(type == SoundType::AllMusic);
  HotSelected->GetSceneObject()->SetActive(type == SoundType::HotMusic);
  MySongsSelected->GetSceneObject()->SetActive(type == SoundType::CollectMusic);
  Vm<Window_MainVM>().RefreshSound(type);

  // Kept on purpose: the list goes back to its top: scrolled far down a long tab, it would show nothing of a short one.
  // The layout is brought up to date at once, because the cards go by their places to load their covers.
  Layout::Update();
  MusicNode->StopMovement();
  Content->SetAnchoredPosition({});
}

void Window_Main::OnMusic() {
  if (const auto settings = GetSubView<Window_Set>()) settings->Hide();
  MarkPage(true);
}

void Window_Main::OnSet() {
  const auto settings = GetSubView<Window_Set>();
  if (!settings) return;
  settings->Show();
  MarkPage(false);
}

void Window_Main::MarkPage(bool songs) {
  MusicContent->GetSceneObject()->SetActive(songs);
  MusicSelected->GetSceneObject()->SetActive(songs);
  SetSelected->GetSceneObject()->SetActive(!songs);
}

}  // namespace pulselane
