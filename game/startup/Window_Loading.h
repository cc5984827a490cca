#pragma once

#include "engine/tween/Tween.h"
#include "framework/core/MonoSingleton.h"

namespace pulselane {

/// The splash: it spins a picture from the first frame until the main scene is entered.
class Window_Loading : public MonoSingleton<Window_Loading> {
 public:
  static void Describe(TypeBuilder<Window_Loading>& type);

  /// Starts a turn, which starts the next.
  void MyPingPong();
  void DeleteWindow();

  /// The object that spins.
  Handle<SceneObject> StartGameBtn;

 private:
  void Start() override { MyPingPong(); }

  /// The turn under way, which ends with the splash.
  Tween spinTween;
};

}  // namespace pulselane
