#include "game/startup/Window_Loading.h"

namespace pulselane {

void Window_Loading::Describe(TypeBuilder<Window_Loading>& type) {
  type.Base<Behaviour>().Field("StartGameBtn", &Window_Loading::StartGameBtn);
}

void Window_Loading::MyPingPong() {
  // Kept on purpose: a bare splash, which `Ins` makes when the real one has gone, has nothing to spin.
  if (!StartGameBtn) return;
  const auto spinner = StartGameBtn->GetTransform();
  spinner->SetLocalEulerAngles({});
  spinTween = Tween::LocalRotate(spinner, {0, 0, 360}, 1).SetEase(Ease::Linear).OnComplete([self = Handle(this)] {
    if (self) self->MyPingPong();
  });
}

void Window_Loading::DeleteWindow() {
  spinTween.Kill();
  Destroy(GetSceneObject());
}

}  // namespace pulselane
