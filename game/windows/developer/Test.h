#pragma once

#include <string>

#include "engine/scene/Behaviour.h"

namespace pulselane {

/// A developer's check of the data folder and of local notifications: it schedules one whenever the player leaves, and
/// shows its data when they come back through it.
class Test : public Behaviour {
 public:
  static void Describe(TypeBuilder<Test>& type);

  /// The text on screen.
  std::string val;

 private:
  void Start() override;
  void OnImmediateUi() override;
  void OnFocus(bool focused) override;
};

}  // namespace pulselane
