#pragma once

#include <cstdint>
#include <string>

#include "engine/scene/Behaviour.h"

namespace pulselane {

/// Shows the frame rate and the memory in use over the game, with a button that frees what it can.
class FPSHelper : public Behaviour {
 public:
  FPSHelper();
  static void Describe(TypeBuilder<FPSHelper>& type);

  // Kept on purpose: `Fps` and `FpsColor` tell what the overlay shows, so that it can be checked without drawing.

  /// The frames per second of real time over the last whole interval.
  float Fps() const { return fps_; }
  /// `ColorGreen` above 50 frames a second, `ColorBlack` above 25, else `ColorRed`.
  Color FpsColor() const;

  /// In seconds.
  float updateInterval = 0.5f;
  Color ColorGreen{0, 1, 0, 1};  ///< The memory, and a rate above 50.
  Color ColorBlack{1, 1, 0, 1};  ///< A rate above 25: yellow, whatever the name says.
  Color ColorRed{1, 0, 0, 1};    ///< A rate of 25 and below.
  float MBSize = 1 << 20;        ///< Bytes a megabyte, as the memory is shown.
  Rect MemoryPosition;
  Rect GCBtnPosition;
  Rect FpsPosition{100, 150, 300, 300};

 protected:
  void Start() override;
  void Update() override;
  void OnImmediateUi() override;

 private:
  std::string GetMemoryMB(std::int64_t bytes) const;
  std::string MemoryText() const;

  double lastInterval_ = 0;
  int frames_ = 0;
  float fps_ = 0;
};

}  // namespace pulselane
