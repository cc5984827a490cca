/*
 * Adds echo and reverb to a mix, measures its loudness and limits its peaks. The echo and the hall
 * both read old sound from delay lines and feed part of it back. They add to `out` in place, so it
 * must be at least as long as `send`, and whatever would sound after the end of `send` is dropped.
 */
#include "tools/content/synth/Effects.h"

#include <array>

namespace pulselane {
namespace {

/// Gives back what was written a fixed number of samples earlier.
class DelayLine {
 public:
  explicit DelayLine(std::size_t samples) : samples_(samples) {}

  StereoSample Read() const { return samples_[position_]; }
  void Write(StereoSample sample) {
    samples_[position_] = sample;
    if (++position_ == samples_.size()) position_ = 0;
  }

  /// Uses the line as an all-pass filter, which smears a sound in time without colouring it.
  StereoSample Diffuse(StereoSample in) {
    const StereoSample delayed = Read();
    const StereoSample fed = in + delayed * 0.65f;
    Write(fed);
    return delayed - fed * 0.65f;
  }

 private:
  Signal samples_;
  std::size_t position_ = 0;
};

/// One path between the hall's walls.
struct Reflection {
  DelayLine Line;
  float Gain;
  GentleFilter Air{6500};
};

double MeanAbove(const std::vector<double>& powers, double gate) {
  double sum = 0;
  int count = 0;
  for (const double power : powers) {
    if (power <= gate) continue;
    sum += power;
    ++count;
  }
  return count > 0 ? sum / count : gate;
}

}  // namespace

void AddEchoes(const Signal& send, double seconds, Signal& out) {
  constexpr float kFeedback = 0.45f;
  DelayLine line(SamplesIn(seconds));
  GentleFilter dull(3000);
  GentleFilter thin(250);
  for (std::size_t i = 0; i < send.size(); ++i) {
    const StereoSample echo = line.Read();
    const float in = (send[i].Left + send[i].Right) / 2;
    // Sound enters on the left, and each side feeds the other. Apart from the filters, a sound of
    // 1 returns as 1 on the left, 0.675 on the right, then 0.304 on the left, so the loop dies
    // out.
    line.Write(dull.LowPass(thin.HighPass({in + echo.Right * kFeedback, echo.Left * kFeedback * 1.5f})));
    out[i] += echo;
  }
}

// A feedback delay network. The lengths are primes, so that no two paths ring together.
void AddReverb(const Signal& send, double seconds, Signal& out) {
  constexpr std::array<std::size_t, 8> kLengths = {1427, 1777, 2099, 2473, 2851, 3259, 3691, 4177};
  std::vector<Reflection> paths;
  paths.reserve(kLengths.size());
  for (const std::size_t length : kLengths) {
    // Spreads a fall of 60 dB over `seconds`, whatever the length of the path. For 2 seconds, a
    // path of 4177 samples loses 2.84 dB on each pass.
    paths.push_back({DelayLine(length), DecibelsToGain(-60.0 * length / (seconds * kSynthRate))});
  }
  std::array diffusers = {DelayLine(149), DelayLine(263), DelayLine(401), DelayLine(613)};
  GentleFilter thin(300);

  for (std::size_t i = 0; i < send.size(); ++i) {
    StereoSample in = thin.HighPass(send[i]) * 0.3f;
    for (DelayLine& diffuser : diffusers) in = diffuser.Diffuse(in);
    std::array<StereoSample, kLengths.size()> returns;
    StereoSample sum;
    for (std::size_t p = 0; p < paths.size(); ++p) {
      returns[p] = paths[p].Air.LowPass(paths[p].Line.Read()) * paths[p].Gain;
      sum += returns[p];
      out[i] += returns[p] * StereoSample{p & 1 ? -1.0f : 1.0f, p & 2 ? -1.0f : 1.0f};
    }
    // Taking a quarter of the sum from every return keeps their total energy, so only the gains
    // and the air filters make the hall fade.
    const StereoSample shared = in - sum * (2.0f / kLengths.size());
    for (std::size_t p = 0; p < paths.size(); ++p) paths[p].Line.Write(returns[(p + 3) % paths.size()] + shared);
  }
}

double MeasureLoudness(const Signal& signal) {
  constexpr double kSilence = 1e-7;
  const std::size_t block = SamplesIn(0.4);
  GentleFilter rumble(60);
  GentleFilter presence(1700);
  std::vector<double> powers(signal.size() / block + 1);
  for (std::size_t b = 0; b < powers.size(); ++b) {
    double energy = 0;
    for (std::size_t i = b * block; i < std::min(signal.size(), (b + 1) * block); ++i) {
      const StereoSample audible = rumble.HighPass(signal[i]);
      const StereoSample weighted = audible + presence.HighPass(audible) * 0.65f;
      energy += weighted.Left * weighted.Left + weighted.Right * weighted.Right;
    }
    powers[b] = energy / block;
  }
  // Quiet blocks are left out twice: first those at or under the silence level, then those 10 dB
  // or more below the mean of the rest. A silent signal gives -80.7, not minus infinity.
  return 10 * std::log10(MeanAbove(powers, MeanAbove(powers, kSilence) / 10)) - 0.7;
}

void Limit(Signal& signal, float ceiling) {
  constexpr float kFallPerSample = 1 / (0.004f * kSynthRate);
  constexpr float kRecovery = 1 / (0.06f * kSynthRate);
  std::vector<float> allowed(signal.size());
  float gain = 1;
  for (std::size_t i = signal.size(); i-- > 0;) {
    // Going backwards lets the gain fall before a peak arrives. A peak of twice the ceiling needs
    // 0.5, so the fall starts about 88 samples ahead of it.
    gain = allowed[i] = std::min(gain + kFallPerSample, ceiling / std::max(ceiling, signal[i].Peak()));
  }
  for (std::size_t i = 0; i < signal.size(); ++i) {
    gain = std::min(allowed[i], gain + (1 - gain) * kRecovery);
    signal[i] = signal[i] * gain;
  }
}

}  // namespace pulselane
