#include "engine/audio/Voice.h"

#include <algorithm>
#include <cmath>

namespace pulselane {
namespace {

/// The sample of a frame that may lie outside the wave: a loop goes round, any other wave holds its ends.
float SampleAt(const Waveform& wave, std::int64_t frames, bool loop, std::int64_t frame, int channel) {
  if (frame < 0 || frame >= frames)
    frame = loop ? (frame + frames) % frames : std::clamp<std::int64_t>(frame, 0, frames - 1);
  return wave.Sample(frame, channel) * (1.0f / 32768);
}

// A cubic through four samples; a straight line between two would dull the treble whenever the rates differ.
float Interpolate(const Waveform& wave, std::int64_t frames, bool loop, double position, int channel) {
  const auto frame = static_cast<std::int64_t>(position);
  const auto t = static_cast<float>(position - static_cast<double>(frame));
  const auto at = [&](int offset) { return SampleAt(wave, frames, loop, frame + offset, channel); };
  const float a = at(-1), b = at(0), c = at(1), d = at(2);
  return b + 0.5f * t * (c - a + t * (2 * a - 5 * b + 4 * c - d + t * (3 * (b - c) + d - a)));
}

/// The first frame of a buffer from `time` on that lies at or after `moment`, which may be out of range.
double FrameAt(double moment, double time, double sampleRate) {
  return std::clamp(std::ceil((moment - time) * sampleRate), 0.0, 1e15);
}

/// The level of a fade at the frame at `time`. None that is heard at all is silent: not the last before the end, and
/// not the first from the start on.
float Fade(const Voice& voice, double time, double sampleRate) {
  double fade = 1;
  if (voice.FadeIn > 0) fade = std::min(fade, (time - voice.StartTime + 1 / sampleRate) / voice.FadeIn);
  if (voice.FadeOut > 0) fade = std::min(fade, (voice.EndTime - time) / voice.FadeOut);
  return static_cast<float>(std::clamp(fade, 0.0, 1.0));
}

void AddVoice(const Voice& voice, double time, double sampleRate, std::span<float> stereo) {
  const Waveform& wave = *voice.Wave;
  const auto reading = wave.Read();
  const std::int64_t frames = wave.FrameCount();
  const auto end = static_cast<double>(frames);
  const double step = voice.Pitch * wave.SampleRate / sampleRate;
  const double first = FrameAt(voice.BeginsAt(), time, sampleRate);
  const double last = FrameAt(voice.EndTime, time, sampleRate);
  // Only the frames before the first and after the second are faded.
  const double fadedUntil = FrameAt(voice.StartTime + voice.FadeIn, time, sampleRate);
  const double fadedFrom = voice.FadeOut > 0 ? FrameAt(voice.EndTime - voice.FadeOut, time, sampleRate) : last;

  double position = std::max(0.0, voice.PositionAt(time + first / sampleRate)) * wave.SampleRate;
  for (double frame = first; frame < last && 2 * frame + 1 < static_cast<double>(stereo.size());
       ++frame, position += step) {
    if (position >= end) {
      if (!voice.Loop) return;
      position = std::fmod(position, end);
    }
    float left = Interpolate(wave, frames, voice.Loop, position, 0);
    float right = wave.Channels == 2 ? Interpolate(wave, frames, voice.Loop, position, 1) : left;
    if (frame < fadedUntil || frame >= fadedFrom) {
      const float fade = Fade(voice, time + frame / sampleRate, sampleRate);
      left *= fade;
      right *= fade;
    }
    const auto i = static_cast<std::size_t>(frame) * 2;
    stereo[i] += left * voice.LeftGain;
    stereo[i + 1] += right * voice.RightGain;
  }
}

}  // namespace

double Voice::PositionAt(double time) const {
  const double position = AnchorPosition + (time - AnchorTime) * Pitch;
  if (!Loop || position < 0) return position;
  const double length = Wave->Seconds();
  return position - std::floor(position / length) * length;
}

double Voice::BeginsAt() const {
  if (AnchorPosition >= 0 || Pitch <= 0) return StartTime;
  return std::max(StartTime, AnchorTime - AnchorPosition / Pitch);
}

void MixVoices(std::span<const Voice> voices, double time, double sampleRate, std::span<float> stereo) {
  std::ranges::fill(stereo, 0.0f);
  for (const Voice& voice : voices) AddVoice(voice, time, sampleRate, stereo);
  for (float& sample : stereo) sample = std::clamp(sample, -1.0f, 1.0f);
}

}  // namespace pulselane
