#pragma once

#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "base/Event.h"
#include "engine/audio/Spectrum.h"
#include "engine/audio/Voice.h"

namespace pulselane {

class Playback;
class SoundOutput;

/// Gathers everything that plays and keeps the host's sound output up to date with it. All sound holds while the
/// application is paused. Main thread only: the audio thread sees nothing but copies of the voices.
class Mixer {
 public:
  /// The rate of Peek and of the spectrum.
  static constexpr int kSampleRate = 44100;

  Mixer();
  ~Mixer();
  static Mixer& Get();

  /// Fills `stereo` (left and right interleaved) with what is about to be heard. Nothing advances.
  void Peek(std::span<float> stereo);

  /// The spectrum of one channel (0 left, 1 right) of everything that plays, or of `only` one playback.
  void GetSpectrumData(std::span<float> bands, int channel, SpectrumWindow window, const Playback* only = nullptr);

 private:
  friend class Playback;

  /// The output's time, less the time spent on hold.
  double Now();
  /// Gives a playback its place by priority, whether or not it had one.
  void Add(Playback& playback);
  void Remove(Playback& playback);
  /// Removes it, and lets its sound fall silent over `seconds` from now on.
  void FadeOut(Playback& playback, double seconds);
  void SetHeld(bool held);
  void Update();
  void Publish();
  std::span<const Voice> CollectVoices(const Playback* only = nullptr);

  std::unique_ptr<SoundOutput> output_;
  std::vector<Playback*> playing_;  // By priority, then newest first.
  std::vector<Voice> voices_;
  std::vector<Voice> fading_;  // Of playbacks that have paused.
  std::optional<double> heldSince_;
  double timeOnHold_ = 0;

  SpectrumAnalyser analyser_;
  std::vector<float> analysed_;

  Subscription frame_;
  Subscription pause_;
};

}  // namespace pulselane
