#pragma once

#include <memory>
#include <vector>

#include "engine/audio/Spectrum.h"
#include "engine/scene/Behaviour.h"

namespace pulselane {

class SpectrumUI;
class Template;

/// Shows what is being heard as a row of UI bars, with the lowest band in the middle and the row mirrored about it.
/// The bars leap for one frame at intervals, and sink in between.
class SpectrumAudio : public Behaviour {
 public:
  static void Describe(TypeBuilder<SpectrumAudio>& type);

  /// The number of bands, and of bars: 32 to 256. Read at the start.
  int m_Samples = 64;
  /// The gap between bars: 0 to 25.
  float Space = 1;
  SpectrumWindow FTT = SpectrumWindow::BlackmanHarris;

  Color SpectrumColor{0.9f, 0.9f, 1, 1};
  /// No bar grows beyond the product of these two: 5 to 100, and 1 to 50.
  float MaxOutPout = 60;
  float Multiplier = 7;
  /// How fast bars sink, 0.01 to 30, and leap, 1 to 30.
  float DownLerp = 6;
  float UpLerp = 20;
  /// The seconds between leaps: 0.001 to 0.5.
  float Rate = 0.1f;

  /// A bar, with a `SpectrumUI` on its root.
  std::shared_ptr<Template> SpectrumPrefab;
  Handle<Transform> SpectrumPanel;
  /// The bars share its width, and its height scales them.
  Handle<RectTransform> RootSpectrumUI;

 protected:
  void Start() override;
  void Update() override;

 private:
  void AddBar(int number, float width);
  float HeightOfBar(int index) const;

  std::vector<Handle<SpectrumUI>> bars_;
  std::vector<float> bands_;
  double nextLeap_ = 0;
};

}  // namespace pulselane
