#pragma once

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace pulselane {

inline constexpr int kSynthRate = 44100;

/// One instant of sound.
struct StereoSample {
  float Left = 0;
  float Right = 0;

  float Peak() const { return std::max(std::abs(Left), std::abs(Right)); }
  StereoSample operator+(StereoSample other) const { return {Left + other.Left, Right + other.Right}; }
  StereoSample operator-(StereoSample other) const { return {Left - other.Left, Right - other.Right}; }
  StereoSample operator*(StereoSample gains) const { return {Left * gains.Left, Right * gains.Right}; }
  StereoSample operator*(float gain) const { return {Left * gain, Right * gain}; }
  void operator+=(StereoSample other) { *this = *this + other; }
  bool operator==(const StereoSample&) const = default;
};

/// Sound at kSynthRate.
using Signal = std::vector<StereoSample>;

inline std::size_t SamplesIn(double seconds) { return static_cast<std::size_t>(std::lround(seconds * kSynthRate)); }

inline float DecibelsToGain(double decibels) { return static_cast<float>(std::pow(10, decibels / 20)); }

/// The gains that put a sound between left (-1) and right (1) at constant power.
inline StereoSample PanGains(double pan) {
  return {static_cast<float>(std::sqrt(1 - pan)), static_cast<float>(std::sqrt(1 + pan))};
}

/// A filter of 6 dB per octave.
class GentleFilter {
 public:
  explicit GentleFilter(double hertz)
      : share_(static_cast<float>(1 - std::exp(-2 * std::numbers::pi * hertz / kSynthRate))) {}

  StereoSample LowPass(StereoSample in) {
    // The tiny offset keeps silence from decaying into denormal numbers, which are very slow.
    state_ += (in - state_) * share_ + StereoSample{1e-15f, 1e-15f};
    return state_;
  }
  StereoSample HighPass(StereoSample in) { return in - LowPass(in); }

 private:
  float share_;
  StereoSample state_;
};

/// A state-variable filter of 12 dB per octave, which stays stable while its cutoff moves.
class ResonantFilter {
 public:
  void Tune(double hertz, double resonance) {
    slope_ = static_cast<float>(std::tan(std::numbers::pi * std::clamp(hertz, 20.0, 18000.0) / kSynthRate));
    damping_ = static_cast<float>(1 / resonance);
    scale_ = 1 / (1 + slope_ * (slope_ + damping_));
  }

  StereoSample LowPass(StereoSample in) { return Step(in).Low; }
  StereoSample HighPass(StereoSample in) { return Step(in).High; }

 private:
  struct Outputs {
    StereoSample Low, High;
  };

  Outputs Step(StereoSample in) {
    const StereoSample high = (in - band_ * (slope_ + damping_) - low_) * scale_;
    const StereoSample band = high * slope_ + band_;
    const StereoSample low = band * slope_ + low_;
    band_ = band + high * slope_;
    low_ = low + band * slope_;
    return {low, high};
  }

  float slope_ = 0;
  float damping_ = 0;
  float scale_ = 0;
  StereoSample band_;
  StereoSample low_;
};

}  // namespace pulselane
