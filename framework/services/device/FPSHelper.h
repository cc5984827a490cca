#pragma once

#include "engine/scene/Behaviour.h"

namespace pulselane {

/// Shows the frame rate and the memory in use over the game, with a button that frees what it can.
class FPSHelper : public Behaviour {
 public:
  FPSHelper();
  static void Describe(TypeBuilder<FPSHelper>& type);

  /// The frames per second of real time over the last whole interval.
  float Fps() const { return fps_; }
  /// Green above 50 frames a second, yellow above 25, else red.
  Color FpsColor() const;

  /// In seconds.
  float UpdateInterval = 0.5f;
  Rect MemoryPosition;
  Rect GCBtnPosition;
  Rect FpsPosition{100, 150, 300, 300};

 protected:
  void Start() override;
  void Update() override;
  void OnImmediateUi() override;

 private:
  double lastInterval_ = 0;
  int frames_ = 0;
  float fps_ = 0;
};

}  // namespace pulselane
