/*
 * Encodes a wave as MP3 by way of a temporary file, and alters a single frame header in finished
 * MP3 bytes.
 */
#include "tests/support/Sounds.h"

#include <sndfile.h>

#include "base/files/Files.h"
#include "base/files/TemporaryFolder.h"

namespace pulselane {

std::string Mp3File(const Waveform& wave, bool variableBitRate) {
  const TemporaryFolder folder;
  const auto path = folder.Path() / "wave.mp3";
  SF_INFO format{
      .samplerate = wave.SampleRate, .channels = wave.Channels, .format = SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III};
  SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &format);
  int mode = variableBitRate ? SF_BITRATE_MODE_VARIABLE : SF_BITRATE_MODE_CONSTANT;
  sf_command(file, SFC_SET_BITRATE_MODE, &mode, sizeof mode);
  sf_write_short(file, wave.Samples.data(), static_cast<sf_count_t>(wave.Samples.size()));
  // Closing finishes the file, so it must come before the read.
  sf_close(file);
  return ReadFile(path);
}

std::string WithMonoFrame(std::string mp3, int which) {
  constexpr int kBitRates[] = {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320};
  std::size_t at = 0;
  for (int frame = 0; frame < which; ++frame) {
    const auto third = static_cast<std::uint8_t>(mp3.at(at + 2));
    // Steps over one frame, so the bytes must begin with a frame header. A third byte of 0x92
    // means 128 kbit/s with padding: 18432000 / 44100 gives 417, plus 1 is 418 bytes.
    at += 144 * kBitRates[third >> 4] * 1000 / 44100 + ((third >> 1) & 1);
  }
  // Both channel mode bits set mean mono; the frame's length stays the same.
  mp3.at(at + 3) = static_cast<char>(mp3.at(at + 3) | 0xC0);
  return mp3;
}

}  // namespace pulselane
