/*
 * Writes and checks sound files through libsndfile, with both functions opening the file through
 * one helper that throws when this fails and whose handle closes itself.
 */
#include "tools/content/synth/SoundFile.h"

#include <memory>

#include <fmt/format.h>
#include <sndfile.h>

#include "base/Error.h"
#include "base/files/Files.h"

namespace pulselane {
namespace {

using SoundHandle = std::unique_ptr<SNDFILE, decltype(&sf_close)>;

SoundHandle Open(const std::filesystem::path& file, int mode, SF_INFO& info) {
  SoundHandle handle(sf_open(file.c_str(), mode, &info), sf_close);
  // There is no handle to ask after a failed open, so the null pointer fetches the library's own
  // last error.
  if (!handle) throw IoError(fmt::format("{}: {}", file.string(), sf_strerror(nullptr)));
  return handle;
}

}  // namespace

void WriteSoundFile(const std::filesystem::path& file, const Signal& signal) {
  const bool mp3 = file.extension() == ".mp3";
  if (!mp3 && file.extension() != ".wav") throw ArgumentError(file.string() + ": the name must end in .mp3 or .wav");
  CreateFolder(FolderOf(file));

  SF_INFO info{.samplerate = kSynthRate,
               .channels = 2,
               .format = mp3 ? SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III : SF_FORMAT_WAV | SF_FORMAT_PCM_16};
  const SoundHandle handle = Open(file, SFM_WRITE, info);
  double compression = 0.2;
  if (mp3) sf_command(handle.get(), SFC_SET_COMPRESSION_LEVEL, &compression, sizeof compression);
  const auto frames = static_cast<sf_count_t>(signal.size());
  // A StereoSample is two floats, left then right, which is the interleaved order that libsndfile
  // expects. Adding a field to it would break this cast.
  if (sf_writef_float(handle.get(), reinterpret_cast<const float*>(signal.data()), frames) != frames) {
    throw IoError(fmt::format("{}: {}", file.string(), sf_strerror(handle.get())));
  }
}

void RequireMp3(const std::filesystem::path& file) {
  SF_INFO info{};
  Open(file, SFM_READ, info);
  if ((info.format & SF_FORMAT_TYPEMASK) != SF_FORMAT_MPEG) throw IoError(file.string() + ": this is not an MP3");
}

}  // namespace pulselane
