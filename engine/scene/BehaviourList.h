#pragma once

#include <vector>

namespace pulselane {

class Behaviour;

/// The behaviours that are active and enabled, and the passes that the application makes over them. Behaviours may
/// come and go during a pass.
class BehaviourList {
 public:
  static BehaviourList& Get();

  void Add(Behaviour& behaviour);
  void Remove(Behaviour& behaviour);

  void StartNew();
  void FixedUpdate();
  void Update();
  void LateUpdate();
  void ImmediateUi();
  void Quit();
  void Focus(bool focused);
  void Pause(bool paused);

  /// Closes the gaps that `Remove` left. Not during a pass.
  void Compact();

 private:
  template <class Visitor>
  void ForEach(Visitor visit);
  void CallStarted(void (Behaviour::*hook)());

  std::vector<Behaviour*> slots_;
  bool hasGaps_ = false;
  bool hasNew_ = false;
};

}  // namespace pulselane
