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

void AddVoice(const Voice& voice, double time, double sampleRate, std::span<float> stereo) {
  const Waveform& wave = *voice.Wave;
  const auto reading = wave.Read();
  const std::int64_t frames = wave.FrameCount();
  const auto end = static_cast<double>(frames);
  const double step = voice.Pitch * wave.SampleRate / sampleRate;
  const double first = std::max(0.0, std::ceil((voice.BeginsAt() - time) * sampleRate));

  double position = std::max(0.0, voice.PositionAt(time + first / sampleRate)) * wave.SampleRate;
  for (std::size_t i = static_cast<std::size_t>(first) * 2; i + 1 < stereo.size(); i += 2, position += step) {
    if (position >= end) {
      if (!voice.Loop) return;
      position = std::fmod(position, end);
    }
    const float left = Interpolate(wave, frames, voice.Loop, position, 0);
    const float right = wave.Channels == 2 ? Interpolate(wave, frames, voice.Loop, position, 1) : left;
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
