/*
 * Synthesises one note of an instrument by adding up its layers. Each layer has its own
 * oscillators, envelope and filters, while one generator of seeds runs through all layers, so
 * their order affects the sound. Phases count in turns from 0 to 1 and steps in turns per sample.
 * Oscillators and envelopes move on with each call of Next, so each must be called once per
 * sample.
 */
#include "tools/content/synth/Voice.h"

#include <random>

namespace pulselane {
namespace {

constexpr float kTurn = 2 * std::numbers::pi_v<float>;
constexpr double kSixtyDecibels = 6.908;    // Decay and release are the times of a fall by 60 dB.
constexpr std::size_t kControlSamples = 8;  // Pitch, filter and modulation depth move once in so many samples.

/// What to take off a unit-phase waveform's jump at phase 0 to round it off over two samples, against aliasing.
float StepResidual(float phase, float step) {
  // At phase 0 this is -1 and just before 1 it nears 1, so the saw passes through 0 where it would
  // leap from 1 to -1. The two zones stay apart while `step` is below one half, which the cap of
  // 0.45 in Next ensures.
  if (phase < step) return -(1 - phase / step) * (1 - phase / step);
  if (phase > 1 - step) return (1 + (phase - 1) / step) * (1 + (phase - 1) / step);
  return 0;
}

float Saw(float phase, float step) { return 2 * phase - 1 - StepResidual(phase, step); }

float Wrap(float phase) { return phase - static_cast<int>(phase); }

/// One of a layer's detuned voices, with its own place between the speakers.
class Oscillator {
 public:
  Oscillator(const SynthLayer& layer, int index, unsigned seed) : layer_(layer), noise_(seed) {
    const int voices = static_cast<int>(layer.Voices);
    // Three voices get the spreads -1, 0 and 1, which set both detuning and place. Dividing by the
    // root of their number keeps the power about level as voices are added.
    const double spread = voices > 1 ? 2.0 * index / (voices - 1) - 1 : 0;
    ratio_ = static_cast<float>(std::exp2(spread * layer.Detune / 1200));
    gains_ = PanGains(0.9 * spread) * static_cast<float>(1 / std::sqrt(voices));
    if (voices > 1) phase_ = Wrap((seed % 1000) * 0.618f);
  }

  StereoSample Next(float baseStep, float modulation) {
    const float step = std::min(baseStep * ratio_, 0.45f);
    const float value = Shape(step, modulation);
    phase_ = Wrap(phase_ + step);
    return gains_ * value;
  }

 private:
  float Shape(float step, float modulation) {
    switch (layer_.Wave) {
      case WaveShape::Saw: return Saw(phase_, step);
      // The slopes of the two saws cancel and leave two levels. With a Width of 0.25 they are -0.5
      // and 1.5, which average to zero over a turn.
      case WaveShape::Pulse: return Saw(phase_, step) - Saw(Wrap(phase_ + static_cast<float>(layer_.Width)), step);
      case WaveShape::Noise: return 2.0f * noise_() / std::minstd_rand::max() - 1;
      case WaveShape::Sine: break;
    }
    if (layer_.Fm == 0) return std::sin(kTurn * phase_);
    modulatorPhase_ = Wrap(modulatorPhase_ + step * static_cast<float>(layer_.FmRatio));
    return std::sin(kTurn * phase_ + modulation * std::sin(kTurn * modulatorPhase_));
  }

  const SynthLayer& layer_;
  std::minstd_rand noise_;
  StereoSample gains_;
  float ratio_ = 1;
  float phase_ = 0;
  float modulatorPhase_ = 0;
};

/// A layer's loudness over the life of a note.
class Envelope {
 public:
  Envelope(const SynthLayer& layer, double seconds)
      : attack_(std::max<std::size_t>(1, SamplesIn(layer.Attack))),
        sustain_(layer.Sustain),
        decayFactor_(FallPerSample(layer.Decay)),
        releaseFactor_(layer.Release > 0 ? FallPerSample(layer.Release) : 1),
        releaseAt_(SamplesIn(seconds)) {
    const double ringing = layer.Attack + layer.Decay;
    const double released = seconds + layer.Release;
    // Without a release the length ignores `seconds`. A sustained layer lasts until its release is
    // over, and one that decays to nothing stops at whichever end comes first.
    length_ = SamplesIn(layer.Release == 0 ? ringing : layer.Sustain > 0 ? released : std::min(ringing, released));
  }

  std::size_t Length() const { return length_; }

  float Next() {
    if (++position_ > attack_) decay_ *= decayFactor_;
    if (position_ > releaseAt_) release_ *= releaseFactor_;
    const double attack = std::min(1.0, static_cast<double>(position_) / attack_);
    return static_cast<float>(attack * (sustain_ + (1 - sustain_) * decay_) * release_);
  }

 private:
  static double FallPerSample(double seconds) { return std::exp(-kSixtyDecibels / (seconds * kSynthRate)); }

  std::size_t attack_;
  double sustain_;
  double decayFactor_;
  double releaseFactor_;
  std::size_t releaseAt_;
  std::size_t length_ = 0;
  std::size_t position_ = 0;
  double decay_ = 1;
  double release_ = 1;
};

double FrequencyAt(const SynthLayer& layer, int pitch, double time) {
  // Like a singer's, the vibrato sets in only once the note has been held a moment.
  const double vibrato = layer.Vibrato / 100 * std::clamp(3 * (time - 0.15), 0.0, 1.0) * std::sin(kTurn * 5.5 * time);
  const double semitones = layer.Transpose + vibrato + layer.Bend * std::exp(-time / layer.BendTime);
  // A layer with its own Hertz ignores the pitch. Otherwise pitch 69 is 440 Hz and 81, twelve
  // semitones up, is 880 Hz.
  return layer.Hertz > 0 ? layer.Hertz * std::exp2(semitones / 12) : 440 * std::exp2((pitch - 69 + semitones) / 12);
}

StereoSample Saturate(StereoSample in, float drive) {
  return {std::tanh(in.Left * drive), std::tanh(in.Right * drive)};
}

void AddLayer(const SynthLayer& layer, int pitch, double seconds, double tone, std::minstd_rand& seeds, Signal& out) {
  std::vector<Oscillator> oscillators;
  oscillators.reserve(static_cast<std::size_t>(layer.Voices));
  for (int i = 0; i < static_cast<int>(layer.Voices); ++i) oscillators.emplace_back(layer, i, seeds() / 7);
  Envelope envelope(layer, seconds);
  ResonantFilter lowPass;
  ResonantFilter highPass;
  highPass.Tune(layer.HighPass, 0.7);

  const std::size_t start = SamplesIn(layer.Wait);
  // Only grows, so that a short layer does not cut off a longer one added earlier.
  out.resize(std::max(out.size(), start + envelope.Length()));
  float step = 0;
  float modulation = 0;
  for (std::size_t i = 0; i < envelope.Length(); ++i) {
    if (i % kControlSamples == 0) {
      const double time = static_cast<double>(i) / kSynthRate;
      step = static_cast<float>(FrequencyAt(layer, pitch, time) / kSynthRate);
      modulation = static_cast<float>(layer.Fm * std::exp(-time / layer.FmTime));
      // Tone and sweep count in octaves: with a tone of 0 and a Sweep of 2, the cutoff starts at
      // four times LowPass and sinks back towards it.
      lowPass.Tune(layer.LowPass * std::exp2(tone + layer.Sweep * std::exp(-time / layer.SweepTime)), layer.Resonance);
    }
    StereoSample sample;
    for (Oscillator& oscillator : oscillators) sample += oscillator.Next(step, modulation);
    if (layer.LowPass > 0) sample = lowPass.LowPass(sample);
    sample = sample * envelope.Next();
    // Driving comes after the envelope, so the distortion eases as the note fades.
    if (layer.Drive > 0) sample = Saturate(sample, static_cast<float>(layer.Drive));
    if (layer.HighPass > 0) sample = highPass.HighPass(sample);
    out[start + i] += sample * static_cast<float>(layer.Gain);
  }
}

}  // namespace

Signal RenderVoice(const Instrument& instrument, int pitch, double seconds, double tone) {
  Signal voice;
  // The seed depends on the pitch alone, so equal arguments give equal samples, which lets
  // PlayTrack reuse a voice.
  std::minstd_rand seeds(1000 + pitch);
  for (const SynthLayer& layer : instrument.Layers) AddLayer(layer, pitch, seconds, tone, seeds, voice);
  return voice;
}

}  // namespace pulselane
