/*
 * Decodes a stereo file into two float channels and measures loudness, width and onsets from them.
 * The constructor fills the channels and the measurements only read them, so they can be called in
 * any order. The onset search takes a spectrum every millisecond and looks for the place where the
 * spectrum grows most over a short lag.
 */
#include "tests/tools/content/Listening.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <numbers>

#include <kiss_fftr.h>
#include <sndfile.h>

#include "base/Error.h"

namespace pulselane {
namespace {

constexpr int kWindow = 256;
constexpr int kBins = 80;  // Up to 14 kHz.
constexpr int kLagMilliseconds = 6;

using Spectrum = std::array<float, kBins>;

/// Compressed magnitudes of the window around `centre`.
Spectrum SpectrumAt(const float* left, const float* right, long centre, kiss_fftr_cfg transform) {
  float samples[kWindow];
  for (int i = 0; i < kWindow; ++i) {
    // The weight is 0 at the window's start and 1 at its centre. The caller must leave 128 samples
    // before the centre and 127 after it.
    const float hann = 0.5f - 0.5f * std::cos(2 * std::numbers::pi_v<float> * i / kWindow);
    samples[i] = hann * (left[centre - kWindow / 2 + i] + right[centre - kWindow / 2 + i]);
  }
  kiss_fft_cpx bins[kWindow / 2 + 1];
  kiss_fftr(transform, samples, bins);
  Spectrum spectrum;
  // Bin 0, the constant part, is left out. The logarithm keeps loud bins from drowning the rise of
  // quiet ones.
  for (int i = 0; i < kBins; ++i) spectrum[i] = std::log1p(std::hypot(bins[i + 1].r, bins[i + 1].i));
  return spectrum;
}

}  // namespace

DecodedSound::DecodedSound(const std::filesystem::path& file) {
  SF_INFO info{};
  const std::unique_ptr<SNDFILE, decltype(&sf_close)> sound(sf_open(file.c_str(), SFM_READ, &info), sf_close);
  if (!sound || info.channels != 2) throw IoError(file.string() + " is not stereo sound.");
  rate_ = info.samplerate;
  std::vector<float> samples(info.frames * 2);
  // Sized by the frames actually read, which may be fewer than the header announces.
  left_.resize(sf_readf_float(sound.get(), samples.data(), info.frames));
  right_.resize(left_.size());
  for (size_t i = 0; i < left_.size(); ++i) {
    left_[i] = samples[2 * i];
    right_[i] = samples[2 * i + 1];
  }
}

double DecodedSound::PeakDecibels() const {
  float peak = 0;
  for (size_t i = 0; i < left_.size(); ++i) peak = std::fmax(peak, std::fmax(std::abs(left_[i]), std::abs(right_[i])));
  // Full scale gives 0, a peak of 0.5 about -6, and silence minus infinity.
  return 20 * std::log10(peak);
}

double DecodedSound::RmsDecibels(double from, double to) const {
  const auto first = static_cast<size_t>(from * rate_);
  const size_t end = std::min(left_.size(), static_cast<size_t>(to * rate_));
  double energy = 0;
  for (size_t i = first; i < end; ++i) energy += left_[i] * left_[i] + right_[i] * right_[i];
  // Averages over the samples of both channels, so a steady 0.5 in both gives about -6. The
  // stretch must begin inside the sound and hold at least one frame.
  return 10 * std::log10(energy / (2 * (end - first)));
}

double DecodedSound::WidthDecibels() const {
  double middle = 0;
  double side = 0;
  // Every seventh frame goes into both sums, so their ratio needs no scaling. Equal channels give
  // minus infinity; one silent channel gives 0.
  for (size_t i = 0; i < left_.size(); i += 7) {
    middle += std::pow(left_[i] + right_[i], 2);
    side += std::pow(left_[i] - right_[i], 2);
  }
  return 10 * std::log10(side / middle);
}

DecodedSound::Onset DecodedSound::StrongestOnset(int aroundMilliseconds, int reach) const {
  const int first = aroundMilliseconds - reach - kLagMilliseconds;
  const int last = aroundMilliseconds + reach;
  // The 10 milliseconds at each end leave room for half a window, which is about 2.9 milliseconds
  // at 44.1 kHz.
  if (first < 10 || last + 10 > Seconds() * 1000) throw ArgumentOutOfRangeError("The time is outside the sound.");
  const std::unique_ptr<kiss_fftr_state, decltype(&std::free)> transform(kiss_fftr_alloc(kWindow, 0, nullptr, nullptr),
                                                                         std::free);
  std::vector<Spectrum> spectra;
  for (long time = first; time <= last; ++time) {
    spectra.push_back(SpectrumAt(left_.data(), right_.data(), time * rate_ / 1000, transform.get()));
  }
  // Each entry compares two spectra 6 milliseconds apart. Around 1000 with a reach of 50, spectra
  // run from 944 to 1050, which makes 107 spectra and 101 rises.
  std::vector<double> rises(spectra.size() - kLagMilliseconds);
  for (size_t i = 0; i < rises.size(); ++i) {
    const float* before = spectra[i].data();
    const float* after = spectra[i + kLagMilliseconds].data();
    // Only growth counts, so a sound that dies away does not cancel one that starts.
    for (int bin = 0; bin < kBins; ++bin) rises[i] += std::fmax(0, after[bin] - before[bin]);
  }
  const auto strongest = std::ranges::max_element(rises);
  // The onset is placed midway between the two spectra: in that example, entry 53 gives 944 + 53 +
  // 3 = 1000. This must precede the sort, which moves the entries.
  const int time = first + static_cast<int>(strongest - rises.begin()) + kLagMilliseconds / 2;
  std::ranges::sort(rises);
  // After sorting, the last entry is the strongest rise and the middle one the median.
  return {time, rises.back() / rises[rises.size() / 2]};
}

}  // namespace pulselane
