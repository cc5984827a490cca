#pragma once

#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/Mixer.h"

namespace pulselane {

/// A mono wave whose level, from -1 to 1, is a function of the time in seconds.
inline Waveform MakeWave(double seconds, const std::function<double(double)>& level, int sampleRate = 44100) {
  Waveform wave{sampleRate, 1};
  for (int frame = 0; frame < std::lround(seconds * sampleRate); ++frame) {
    wave.Samples.push_back(static_cast<int16_t>(std::lround(level(1.0 * frame / sampleRate) * 32767)));
  }
  return wave;
}

/// A clip that holds one level, which makes gains easy to read off the mix.
inline std::shared_ptr<AudioClip> SteadyClip(double seconds, double level = 0.5) {
  return std::make_shared<AudioClip>(MakeWave(
      seconds, [level](double) { return level; }, 8000));
}

/// The bytes of a 16-bit WAV file.
inline std::string WavFile(const Waveform& wave) {
  const auto field = [](uint32_t value, int size) { return std::string(reinterpret_cast<const char*>(&value), size); };
  const std::string data(reinterpret_cast<const char*>(wave.Samples.data()), wave.Samples.size() * 2);
  return "RIFF" + field(36 + data.size(), 4) + "WAVEfmt " + field(16, 4) + field(1, 2) + field(wave.Channels, 2) +
         field(wave.SampleRate, 4) + field(wave.SampleRate * wave.Channels * 2, 4) + field(wave.Channels * 2, 2) +
         field(16, 2) + "data" + field(data.size(), 4) + data;
}

/// The bytes of an MP3 of the wave, with its length in its first frame, as the content builder makes them; or with a
/// variable bit rate.
std::string Mp3File(const Waveform& wave, bool variableBitRate = false);

/// The MPEG-1 Layer III MP3 at 44.1 kHz with its frame `which` (counted from 0, the header frame among them) marked as
/// mono among stereo ones: its frames follow each other as before, and the decoder stops there.
std::string WithMonoFrame(std::string mp3, int which);

/// The next sample that the mixer plays on a channel (0 left, 1 right).
inline float HeardLevel(int channel = 0) {
  float frame[2];
  Mixer::Get().Peek(frame);
  return frame[channel];
}

}  // namespace pulselane
