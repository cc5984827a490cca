#pragma once

#include <memory>
#include <span>
#include <vector>

struct kiss_fftr_state;

namespace pulselane {

/// The taper applied before a frequency analysis. Each leaks less into neighbouring bands than the one before.
enum class SpectrumWindow { Rectangular, Triangle, Hamming, Hann, Blackman, BlackmanHarris };

/// Splits sound into frequency bands. Allocates only when the number of bands changes.
class SpectrumAnalyser {
 public:
  /// Fills `bands`, evenly spaced from 0 to half the sample rate, from one channel (0 left, 1 right) of `stereo`,
  /// which holds two frames for every band. A sine in the middle of a band reads as its amplitude.
  void Analyse(std::span<const float> stereo, int channel, SpectrumWindow window, std::span<float> bands);

 private:
  std::shared_ptr<kiss_fftr_state> transform_;
  std::vector<float> signal_;
  std::vector<float> bins_;
};

}  // namespace pulselane
