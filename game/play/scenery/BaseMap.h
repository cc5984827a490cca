#pragma once

#include <exception>
#include <functional>
#include <memory>

#include "base/Event.h"
#include "engine/scene/Behaviour.h"
#include "engine/tween/Tween.h"
#include "game/play/run/GameState.h"
#include "game/play/scenery/IMap.h"
#include "game/play/scenery/MapFactory.h"

namespace pulselane {

class GameContext;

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
  /// Joins the run. A listener that fails at once, as a mover that names no material does, leaves it again, and the
  /// failure is kept for `MapFactory::Create`, which refuses the map.
  void OnCreate() override;
  void OnDestroy() override { LeaveRun(); }

  /// `onFinish` runs each time the show's particles have played. Kept on purpose: the one preparation of the show that
  /// both maps share.
  void PrepareDropTimeShow(std::function<void()> onFinish = {});

  /// The run's context; empty outside a run. Kept on purpose: weak, as the map must not keep its run alive.
  std::weak_ptr<GameContext> context;

 private:
  friend Task<Handle<IMap>> MapFactory::Create(int id);

  void LeaveRun();

  // Whether the creation came through the joining, and what went wrong in it.
  bool made_ = false;
  std::exception_ptr failure_;
  Subscription stateListener_;
  Subscription themeListener_;
  Tween flight_;
};

}  // namespace pulselane
