#include "game/windows/Window_Await.h"

#include "engine/ui/graphics/Image.h"
#include "engine/ui/graphics/Label.h"
#include "framework/Runtime/UI/views/UIManager.h"
#include "framework/execution/Executors.h"
#include "framework/execution/Timer.h"
#include "game/windows/Visits.h"

namespace pulselane {
namespace {

constexpr Visits<Window_AwaitVM> kAwaitVisits{"prepare"};

// The waits share the model's values, not the model, so that they go on after its view has closed. Kept on purpose: a
// routine that looks once a frame, where a looping timer of no length would do the same with more to keep.
Routine Poll(std::function<bool()> isFinished, std::shared_ptr<ObservableProperty<bool>::Cell> finish) {
  while (!finish->Value) {
    co_yield NextFrame;
    finish->Set(isFinished());
  }
}

}  // namespace

Window_AwaitVM::Window_AwaitVM(std::string content, int songId) : Content(std::move(content)) {
  kAwaitVisits.Count();
  kAwaitVisits.LogEvent("show_prepare", songId);
}

Window_AwaitVM::Window_AwaitVM(std::function<bool()> checkFinish, int songId, std::string content)
    : Window_AwaitVM(std::move(content), songId) {
  Executors::RunOnCoroutineNoReturn(Poll(std::move(checkFinish), Finish.Share()));
}

Window_AwaitVM::Window_AwaitVM(float time, int songId, std::function<void()> endCall, std::string content)
    : Window_AwaitVM(std::move(content), songId) {
  Timer::Register(time, [finish = Finish.Share(), endCall = std::move(endCall)] {
    finish->Set(true);
    if (endCall) endCall();
  });
}

void Window_AwaitVM::Follow(std::function<float()> progress) {
  auto isFinished = [shown = Progress.emplace().Share(), progress = std::move(progress)] {
    shown->Set(progress());
    return shown->Value >= 1;
  };
  Executors::RunOnCoroutineNoReturn(Poll(std::move(isFinished), Finish.Share()));
}

void Window_Await::Describe(TypeBuilder<Window_Await>& type) {
  type.Base<View>()
      .Attribute(UIAttribute("Window_Await"))
      .Field("Content", &Window_Await::Content, TransformPath("Content"))
      .Field("ImgProgress", &Window_Await::ImgProgress, TransformPath("Progress/ImgProgress"));
}

void Window_Await::OnVmChange() {
  const auto& vm = Vm<Window_AwaitVM>();
  Content->SetText(vm.Content);
  // Kept on purpose: a model that finished while the overlay was loading closes it once it is open.
  Binding.BindData(vm.Finish, [](bool finish) {
    if (finish) UIManager::Ins().CloseOnceOpen<Window_Await>();
  });
  ImgProgress->GetTransform()->Parent()->GetSceneObject()->SetActive(vm.Progress.has_value());
  if (vm.Progress) Binding.BindData(*vm.Progress, [this](float share) { ImgProgress->SetFillAmount(share); });
}

}  // namespace pulselane
