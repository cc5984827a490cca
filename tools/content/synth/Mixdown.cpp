/*
 * Turns a score into finished samples, one track at a time. Each track is played into a scratch
 * channel, brought to a set loudness, panned, ducked and added to the mix and to the two effect
 * sends. The echo and the hall then run once each on the sends of all tracks together, and
 * mastering comes last, because it needs the complete mix.
 */
#include "tools/content/synth/Mixdown.h"

#include <map>
#include <tuple>

#include "tools/content/synth/Effects.h"
#include "tools/content/synth/Voice.h"

namespace pulselane {
namespace {

constexpr double kChannelLoudness = -20;
constexpr double kCeilingDecibels = -2.5;  // MP3 encoding overshoots; this keeps the decoded peaks under -1 dBFS.
constexpr double kBreathSeconds = 0.02;    // Each note lets go this early, so that the next one's attack is heard.

/// Plays a track into `out`. Music repeats itself, so each different note is synthesised only once.
void PlayTrack(const ScoreTrack& track, Signal& out) {
  std::map<std::tuple<int, long, long>, Signal> voices;
  for (const ScoreNote& note : track.Notes) {
    // A note of 0.5 s becomes 480 ms, while one shorter than 0.04 s keeps half its length. The
    // voice is rendered from the rounded values in its key, so it does not matter which note asks
    // for it first.
    const long milliseconds = std::lround(1000 * std::max(note.Length - kBreathSeconds, note.Length / 2));
    const long toneSteps = std::lround(note.Tone * 8);
    Signal& voice = voices[{note.Pitch, milliseconds, toneSteps}];
    if (voice.empty()) voice = RenderVoice(track.Patch, note.Pitch, milliseconds / 1000.0, toneSteps / 8.0);

    const std::size_t start = SamplesIn(note.Start);
    const auto velocity = static_cast<float>(note.Velocity);
    for (std::size_t i = 0; i < voice.size() && start + i < out.size(); ++i) out[start + i] += voice[i] * velocity;
  }
}

/// For each sample, how far the ducking channels have given way to the pumping ones, from 0 to 1.
std::vector<float> SideChain(const Score& score, std::size_t samples) {
  const std::size_t dip = SamplesIn(0.004);
  const std::size_t recovery = SamplesIn(0.7 * score.BeatSeconds());
  std::vector<float> depth(samples);
  for (const ScoreTrack& track : score.Tracks) {
    if (track.Patch.Mix.Pumps == 0) continue;
    for (const ScoreNote& note : track.Notes) {
      const std::size_t start = SamplesIn(note.Start);
      for (std::size_t i = 0; i < recovery && start + i < samples; ++i) {
        const float back = static_cast<float>(i) / recovery;
        // The dip opens within 4 ms and closes along a smooth curve, half closed midway through
        // the recovery. Overlapping notes take the deeper value and do not add up, so the depth
        // stays within 1.
        const float shape = std::min(static_cast<float>(i) / dip, 1 - back * back * (3 - 2 * back));
        depth[start + i] = std::max(depth[start + i], shape);
      }
    }
  }
  return depth;
}

void FadeOut(Signal& signal) {
  const std::size_t fade = std::min(SamplesIn(1.5), signal.size() / 4);
  for (std::size_t i = 0; i < fade; ++i) {
    StereoSample& sample = signal[signal.size() - 1 - i];
    sample = sample * (static_cast<float>(i) / fade);
  }
}

void Master(Signal& mix, double loudness) {
  const float gain = DecibelsToGain(loudness - MeasureLoudness(mix));
  GentleFilter rumble(20);
  for (StereoSample& sample : mix) sample = rumble.HighPass(sample) * gain;
  Limit(mix, DecibelsToGain(kCeilingDecibels));
  // Fading only lowers samples, so the limiter's ceiling still holds after it.
  FadeOut(mix);
}

}  // namespace

Signal MixDown(const Score& score) {
  const std::size_t samples = SamplesIn(score.Length);
  const std::vector<float> sideChain = SideChain(score, samples);
  Signal mix(samples);
  Signal echoSend(samples);
  Signal reverbSend(samples);
  Signal channel;
  for (const ScoreTrack& track : score.Tracks) {
    channel.assign(samples, {});
    PlayTrack(track, channel);
    const ChannelStrip& strip = track.Patch.Mix;
    const StereoSample gains =
        PanGains(strip.Pan) * DecibelsToGain(kChannelLoudness + strip.Level - MeasureLoudness(channel));
    for (std::size_t i = 0; i < samples; ++i) {
      const StereoSample sample = channel[i] * gains * static_cast<float>(1 - strip.Duck * sideChain[i]);
      mix[i] += sample;
      echoSend[i] += sample * static_cast<float>(strip.Echo);
      reverbSend[i] += sample * static_cast<float>(strip.Reverb);
    }
  }
  AddEchoes(echoSend, score.Echo * score.BeatSeconds(), mix);
  AddReverb(reverbSend, score.Room, mix);
  Master(mix, score.Loudness);
  return mix;
}

}  // namespace pulselane
