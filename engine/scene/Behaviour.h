#pragma once

#include <cstddef>

#include "engine/host/RoutineRunner.h"
#include "engine/scene/SceneObject.h"

namespace pulselane {

/// A script component. While it is active and enabled it takes part in the frame, in the order in which behaviours
/// were enabled.
class Behaviour : public Component {
 public:
  static void Describe(TypeBuilder<Behaviour>& type);

  /// Runs the routine's first step now. It ends, at the latest, when this component is destroyed.
  RoutineHandle StartRoutine(Routine routine);
  void StopAllRoutines();

 protected:
  /// Once, before its first `Update`.
  virtual void Start() {}
  virtual void FixedUpdate() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnImmediateUi() {}

  virtual void OnQuit() {}
  virtual void OnFocus(bool /*focused*/) {}
  virtual void OnPause(bool /*paused*/) {}

 private:
  friend class BehaviourList;

  void RunningChanged() final;

  std::size_t slot_ = 0;
  bool started_ = false;
};

}  // namespace pulselane
