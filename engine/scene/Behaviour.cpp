/*
 * Ties a script component to the runner that steps its routines and to the list that calls its
 * hooks.
 */
#include "engine/scene/Behaviour.h"

#include "engine/scene/BehaviourList.h"

namespace pulselane {

void Behaviour::Describe(TypeBuilder<Behaviour>& type) {
  type.Base<Component>()
      .Method("StartRoutine", &Behaviour::StartRoutine)
      .Method("StopAllRoutines", &Behaviour::StopAllRoutines);
}

RoutineHandle Behaviour::StartRoutine(Routine routine) {
  RequireAlive();
  return RoutineRunner::Get().Start(std::move(routine), this);
}

void Behaviour::StopAllRoutines() { RoutineRunner::Get().StopAll(this); }

void Behaviour::RunningChanged() {
  BehaviourList& list = BehaviourList::Get();
  // Component calls this only when the running state flips, so each Remove follows an Add.
  IsActiveAndEnabled() ? list.Add(*this) : list.Remove(*this);
}

}  // namespace pulselane
