/*
 * Turns a stretch of one channel into band levels: each sample is weighted by the chosen window, a
 * real FFT runs over the result, and the bin magnitudes are scaled by the window's sum. The
 * transform and its buffers are kept between calls, so one analyser must not be used by two
 * threads at once.
 */
#include "engine/audio/Spectrum.h"

#include <cmath>
#include <cstdlib>
#include <numbers>

#include <kiss_fftr.h>

#include "base/Error.h"

namespace pulselane {
namespace {

/// The window's weight at `x`, which runs from 0 to 1 over the analysed stretch.
float Weight(SpectrumWindow window, float x) {
  const auto wave = [x](float cycles) { return std::cos(2 * std::numbers::pi_v<float> * cycles * x); };
  switch (window) {
    case SpectrumWindow::Rectangular: break;
    case SpectrumWindow::Triangle: return 1 - std::abs(2 * x - 1);
    case SpectrumWindow::Hamming: return 0.54f - 0.46f * wave(1);
    case SpectrumWindow::Hann: return 0.5f - 0.5f * wave(1);
    case SpectrumWindow::Blackman: return 0.42f - 0.5f * wave(1) + 0.08f * wave(2);
    case SpectrumWindow::BlackmanHarris: return 0.35875f - 0.48829f * wave(1) + 0.14128f * wave(2) - 0.01168f * wave(3);
  }
  return 1;
}

}  // namespace

void SpectrumAnalyser::Analyse(std::span<const float> stereo, int channel, SpectrumWindow window,
                               std::span<float> bands) {
  if (channel != 0 && channel != 1) throw ArgumentOutOfRangeError("The channel must be 0 (left) or 1 (right).");
  if (bands.empty()) return;

  const std::size_t frames = bands.size() * 2;
  // The plan depends on the length alone, so a change of window or channel reuses it.
  if (signal_.size() != frames) {
    transform_.reset(kiss_fftr_alloc(static_cast<int>(frames), 0, nullptr, nullptr),
                     [](void* p) { kiss_fftr_free(p); });
    signal_.resize(frames);
    // Frames / 2 + 1 complex bins, each two floats: 4 bands take 8 frames and give 5 bins, the
    // last of which is not reported.
    bins_.resize(frames + 2);
  }

  float totalWeight = 0;
  for (std::size_t i = 0; i < frames; ++i) {
    const float weight = Weight(window, static_cast<float>(i) / static_cast<float>(frames));
    signal_[i] = stereo[2 * i + channel] * weight;
    totalWeight += weight;
  }
  kiss_fftr(transform_.get(), signal_.data(), reinterpret_cast<kiss_fft_cpx*>(bins_.data()));
  // A sine of amplitude A centred on a bin gives A * totalWeight / 2 there. With 8 frames and
  // Triangle the weights add up to 4, so the bin holds 2A, and 2A * 2 / 4 is A.
  for (std::size_t i = 0; i < bands.size(); ++i)
    bands[i] = std::hypot(bins_[2 * i], bins_[2 * i + 1]) * 2 / totalWeight;
}

}  // namespace pulselane
