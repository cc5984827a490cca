/*
 * Shows the result of a run over a model that reads the run's figures and pays out as it is
 * constructed. ReplaceRunWindows clears the run's windows and opens this one; the model's arrival
 * then binds the figures and buttons and offers a next song, and showing the window fills the
 * stars. The buttons only forward to the model, which decides where to go.
 */
#include "game/windows/run/Window_Over.h"

#include <array>

#include "engine/tween/Tween.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/graphics/Label.h"
#include "framework/Runtime/UI/views/UIManager.h"
#include "framework/Runtime/UI/widgets/CustomButton.h"
#include "framework/core/AudioManager.h"
#include "game/windows/menu/Item_Sound.h"

namespace pulselane {
namespace {

constexpr float kStarFillSeconds = 0.5f;

void PlayStarSound() { AudioManager::Ins()->PlaySingleSound("star"); }

}  // namespace

void Window_Over::Describe(TypeBuilder<Window_Over>& type) {
  type.Base<View>()
      .Attribute(UIAttribute("Window_Over"))
      .Field("Name", &Window_Over::Name, TransformPath("Bg/TopNode/Name"))
      .Field("MusicGrade", &Window_Over::MusicGrade, TransformPath("Bg/TopNode/MusicGrade"))
      .Field("Star_1", &Window_Over::Star_1, TransformPath("Bg/TopNode/StarGrade/bright/Star_1"))
      .Field("Star_2", &Window_Over::Star_2, TransformPath("Bg/TopNode/StarGrade/bright/Star_2"))
      .Field("Star_3", &Window_Over::Star_3, TransformPath("Bg/TopNode/StarGrade/bright/Star_3"))
      .Field("ScoreText", &Window_Over::ScoreText, TransformPath("Bg/TopNode/StarGrade/ScoreText"))
      .Field("Progress", &Window_Over::Progress, TransformPath("Bg/TopNode/StarGrade/ProgressBar/Progress"))
      .Field("ProgressText", &Window_Over::ProgressText, TransformPath("Bg/TopNode/StarGrade/ProgressBar/ProgressText"))
      .Field("MusicCurrency", &Window_Over::MusicCurrency,
             TransformPath("Bg/TopNode/OverBg/MusicCurrencyIcon/MusicCurrency"))
      .Field("BackBtn", &Window_Over::BackBtn, TransformPath("Bg/BottomNode/BackBtn"))
      .Field("ContinueBtn", &Window_Over::ContinueBtn, TransformPath("Bg/BottomNode/ContinueBtn"))
      .Field("AgainBtn", &Window_Over::AgainBtn, TransformPath("Bg/BottomNode/AgainBtn"))
      .Field("Item_Sound", &Window_Over::Item_Sound, TransformPath("Bg/BottomNode/Item_Sound"));
}

void Window_Over::ReplaceRunWindows(int songId) {
  // Must come before the opening: the windows closed here include Window_Over, even one still
  // loading, so the other order would close the new result too. The model below takes the current
  // run, which must therefore still exist.
  CloseRunWindows();
  UIManager::Ins().OpenAsync<Window_Over>(std::make_shared<Window_OverVM>(songId));
}

void Window_Over::OnVmChange() {
  auto& vm = Vm<Window_OverVM>();
  Binding.BindData(vm.Progres, [this](float share) { Progress->SetFillAmount(share); });
  Binding.Bind(Name, vm.name);
  Binding.Bind(ScoreText, vm.score);
  Binding.BindCommand(BackBtn, [&vm] { vm.OnBack(); });
  Binding.BindCommand(AgainBtn, [&vm] { vm.OnAgain(); });
  Binding.BindCommand(ContinueBtn, [&vm] { vm.Continue(); });
  Binding.Bind(ProgressText, vm.percent);
  Binding.Bind(MusicCurrency, vm.CurrencyNumber);
  // The model has stored the stars just won, which the card shows when the offer is this very song.
  OfferNextSong(vm.GetSoundVM());
}

void Window_Over::OfferNextSong(std::shared_ptr<Item_SoundVM> song) {
  // Set both ways, as there is no model when the next song has left the catalogue.
  Item_Sound->GetSceneObject()->SetActive(song != nullptr);
  if (!song) return;
  // Qualified, as the member of the same name hides the class here.
  const auto item = std::make_shared<pulselane::Item_Sound>();
  item->SetGameObject(Item_Sound->GetSceneObject());
  item->SetVm(std::move(song));
  item->Show();
}

void Window_Over::OnShow() {
  View::OnShow();
  ShowStar();
}

void Window_Over::ShowStar() {
  auto& vm = Vm<Window_OverVM>();
  const std::array stars{Star_1, Star_2, Star_3};
  const Tween sequence = Tween::Sequence().OnStepComplete(PlayStarSound);
  // The model's thresholds are 0.3, 0.7 and 1, so a progress of 0.75 fills Star_1 and then Star_2,
  // in one second altogether. Stars() counts those thresholds, so there must not be more of them
  // than images in the array.
  for (int star = 0; star < vm.Stars(); ++star) sequence.Append(CreateStarFillTween(stars[star]));
  // Logs the result at once, without waiting for the fills. Coins, stars and score are not stored
  // here but by the model's constructor.
  vm.Record();
}

// The sequence's step and the fill's end ask for the sound at the same instant. Both go to the channel of single
// sounds, where the second starts the sound over, so a star is heard once.
Tween Window_Over::CreateStarFillTween(const Handle<Image>& img) {
  return Tween::Fill(img, 1, kStarFillSeconds).OnComplete(PlayStarSound);
}

// Empties the stars, as the fill tweens only run up to 1 and a star left full would show no fill
// at the next showing.
void Window_Over::OnHide() {
  for (const auto& star : {Star_1, Star_2, Star_3}) star->SetFillAmount(0);
}

}  // namespace pulselane
