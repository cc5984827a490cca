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
  sf_close(file);
  return ReadFile(path);
}

}  // namespace pulselane
