#pragma once

#include "engine/scene/Component.h"

namespace pulselane {

/// Adds the game's commands to the developer console.
class DebugCtrl : public Component {
 public:
  static void Describe(TypeBuilder<DebugCtrl>& type);

 private:
  void OnCreate() override;
};

}  // namespace pulselane
