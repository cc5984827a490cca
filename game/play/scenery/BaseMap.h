#pragma once

#include <functional>
#include <memory>

#include "base/Event.h"
#include "engine/scene/Behaviour.h"
#include "engine/tween/Tween.h"
#include "game/play/run/GameState.h"
#include "game/play/scenery/IMap.h"

namespace pulselane {

/// What all maps share: following the run's state and colour theme, and the show that opens drop time. Outside a run a
/// map follows nothing.
class BaseMap : public Behaviour, public IMap {
 public:
  static void Describe(TypeBuilder<BaseMap>& type);

  /// Both are called with the present value on joining the run, the state first, and then on every change.
  virtual void OnColorThemeChanged(int /*index*/) {}
  virtual void OnGameStateChanged(GameState /*state*/) {}
  void Dispose() override;

  /// Starts the show over. A map may lack either of its parts.
  void DropTimeGoShow();

  /// Carries a `ParticlesPlayer`.
  Handle<SceneObject> DropTimeShow;
  /// Flies away down the lanes during the show, and otherwise rests at z = 0.
  Handle<Transform> DropTimeMove;

 protected:
  /// Joins the run.
  void OnCreate() override;
  void OnDestroy() override { LeaveRun(); }

  /// `onFinish` runs each time the show's particles have played.
  void PrepareDropTimeShow(std::function<void()> onFinish = {});

 private:
  void LeaveRun();

  Subscription stateListener_;
  Subscription themeListener_;
  Tween flight_;
};

}  // namespace pulselane
