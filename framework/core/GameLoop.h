#pragma once

#include "base/Event.h"
#include "framework/core/MonoSingleton.h"

namespace pulselane {

/// Lets plain objects take part in the frame and hear of the application's events. A listener that fails ends that
/// one raise. Kept on purpose: a listener is taken off through the `Subscription` that adding it gave, not by handing
/// the callable back, as a callable has no identity to compare.
class GameLoop : public MonoSingleton<GameLoop> {
 public:
  Event<> OnUpdate;
  Event<> OnLateUpdate;
  Event<> OnFixedUpdate;
  Event<> OnApplicationQuitEvent;
  Event<bool> OnApplicationFocusEvent;
  Event<bool> OnApplicationPauseEvent;

 private:
  void Update() override { OnUpdate.Invoke(); }
  void LateUpdate() override { OnLateUpdate.Invoke(); }
  void FixedUpdate() override { OnFixedUpdate.Invoke(); }
  void OnQuit() override { OnApplicationQuitEvent.Invoke(); }
  void OnFocus(bool focused) override { OnApplicationFocusEvent.Invoke(focused); }
  void OnPause(bool paused) override { OnApplicationPauseEvent.Invoke(paused); }
};

}  // namespace pulselane
