/*
 * Lets the player match the song delay to a looping track by ear and eye. The view makes its model
 * on start; the model silences the menu's preview, loads the track, and then publishes the play
 * position on every frame. The view turns those times into heights on a bar and sends button taps
 * back as changes of the delay. Destroying the view stops the polling, releases the track and lets
 * the preview go on.
 */
#include "game/windows/settings/Window_AdjustSongDelay.h"

#include "base/text/Numbers.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/graphics/Label.h"
#include "framework/Runtime/UI/views/UIManager.h"
#include "framework/Runtime/UI/widgets/CustomButton.h"
#include "framework/asynchronous/Await.h"
#include "framework/core/FApplication.h"
#include "framework/execution/Executors.h"
#include "framework/services/scene/TransformExtension.h"
#include "game/data/UserManager.h"
#include "game/play/audio/AudioPlayer.h"
#include "game/windows/menu/Window_Main.h"

namespace pulselane {
namespace {

// Also the smallest change that the two decimals of the delay text can show: 10 ms is 0.01.
constexpr int kStepMs = 10;

}  // namespace

Window_AdjustSongDelayVM::Window_AdjustSongDelayVM() {
  // Set before the listener is added, so that taking over the stored delay does not write it
  // straight back.
  Adjust.SetValue(UserManager::Ins()->SongAdjustTime);
  storing_ = Adjust.AddListener([](int delay) { UserManager::Ins()->SongAdjustTime.SetValue(delay); });
  const auto menu = UIManager::Ins().Get<Window_Main>();
  // Without a menu, or with a model of another class, menuPreview_ stays null and OnViewDestroy
  // has nothing to resume.
  if (const auto mainVm = menu ? std::dynamic_pointer_cast<Window_MainVM>(menu->GetViewModel()) : nullptr) {
    menuPreview_ = mainVm->AudioPlayer();
    menuPreview_->Suspend();
  }
}

std::shared_ptr<Window_AdjustSongDelayVM> Window_AdjustSongDelayVM::Create() {
  const auto model = std::make_shared<Window_AdjustSongDelayVM>();
  model->LoadSong();
  return model;
}

Task<> Window_AdjustSongDelayVM::LoadSong() {
  // Kept on purpose: held from before the load, so that closing the window releases a track that is still on its way.
  audioPlayer_ = std::make_shared<AudioPlayer>(nullptr, true);
  const Task<> loading =
      audioPlayer_->ResetClip(FApplication::streamingAssetsPath() + "/MusicAdjustment.mp3", AudioType::Mpeg);
  co_await loading;
  // The window may have closed during the wait, or the load may have failed. Going on after a
  // close would start a polling loop that OnViewDestroy can no longer stop.
  if (audioPlayer_->IsReleased() || !audioPlayer_->HasClip()) co_return;

  TotalSongDuration.SetValue(static_cast<float>(audioPlayer_->Duration()));
  audioPlayer_->Play();
  if (update_) Executors::StopCoroutine(update_);
  update_ = Executors::RunOnCoroutineReturn(PollPosition(SharedFrom(this)));
}

// The loop has no end of its own and its parameter keeps the model alive, so both last until the
// coroutine is stopped.
Routine Window_AdjustSongDelayVM::PollPosition(std::shared_ptr<Window_AdjustSongDelayVM> model) {
  while (true) {
    model->SoundPlayTime.SetValue(static_cast<float>(model->audioPlayer_->Time()));
    co_yield NextFrame;
  }
}

void Window_AdjustSongDelayVM::OnViewDestroy() {
  Executors::StopCoroutine(std::exchange(update_, {}));
  if (audioPlayer_) audioPlayer_->Release();
  if (menuPreview_) menuPreview_->Unsuspend();
}

void Window_AdjustSongDelay::Describe(TypeBuilder<Window_AdjustSongDelay>& type) {
  using Self = Window_AdjustSongDelay;
  type.Base<View>()
      .Attribute(UIAttribute("Window_AdjustSongDelay"))
      .Field("BtnTriggerClick", &Self::BtnTriggerClick, TransformPath("BtnTriggerClick"))
      .Field("imgOriginLine", &Self::imgOriginLine, TransformPath("music/imgOriginLine"))
      .Field("imgMovingLine", &Self::imgMovingLine, TransformPath("music/imgMovingLine"))
      .Field("imgPlayerLine", &Self::imgPlayerLine, TransformPath("music/imgPlayerLine"))
      .Field("TxtDelay", &Self::TxtDelay, TransformPath("Image/TxtDelay"))
      .Field("BtnRight", &Self::BtnRight, TransformPath("Image/BtnRight"))
      .Field("BtnLeft", &Self::BtnLeft, TransformPath("Image/BtnLeft"))
      .Field("BtnConfirm", &Self::BtnConfirm, TransformPath("BtnConfirm"));
}

void Window_AdjustSongDelay::Start() {
  SetVm(Window_AdjustSongDelayVM::Create());
  musicBgHeight_ = imgOriginLine->GetTransform()->Parent()->AsRect()->GetRect().Size().y;
}

void Window_AdjustSongDelay::OnVmChange() {
  auto& vm = Vm<Window_AdjustSongDelayVM>();
  Binding.Bind(TxtDelay, vm.Adjust, [](int delay) { return NumberText(static_cast<float>(delay) / 1000, "0.00"); });
  // The duration is bound only as a trigger: it places the line once the track's length is known.
  // A delay of -30 puts the line at 1073 - 30 = 1043 ms.
  Binding.BindData(vm.TotalSongDuration, vm.Adjust, [this, &vm](float, int delay) {
    PlaceLine(imgOriginLine, static_cast<float>(vm.OriginSongPos() + delay));
  });
  Binding.BindData(vm.SoundPlayTime, [this](float time) { PlaceLine(imgMovingLine, time); });
  Binding.BindCommand(BtnLeft, [&vm] { vm.Adjust.SetValue(vm.Adjust - kStepMs); });
  Binding.BindCommand(BtnRight, [&vm] { vm.Adjust.SetValue(vm.Adjust + kStepMs); });
  Binding.BindCommand(BtnConfirm, [this] { Close(); });
  // A tap only marks the current position for comparison; the delay changes through the left and
  // right buttons alone.
  Binding.BindCommand(BtnTriggerClick, [this, &vm] { PlaceLine(imgPlayerLine, vm.SoundPlayTime); });
}

void Window_AdjustSongDelay::PlaceLine(const Handle<Image>& line, float time) const {
  const float duration = Vm<Window_AdjustSongDelayVM>().TotalSongDuration;
  // Zero means that no track is loaded, and would be divided by below. With a track of 4000 ms and
  // a bar 400 high, time 1000 gives the fraction 0.25 and y = 200 - 100 = 100.
  if (duration == 0) return;
  // Kept on purpose: the template hides the lines until they have a place.
  TransformExtension::LocalPositionY(GameObjectExtension::ActiveShow(line), CalcPosByLerp(time / duration));
}

}  // namespace pulselane
