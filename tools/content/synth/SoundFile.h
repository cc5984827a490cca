#pragma once

#include <filesystem>

#include "tools/content/synth/Signal.h"

namespace pulselane {

/// Writes an MP3 or a WAV, as the extension says. Decoding gives the samples back at the same positions.
void WriteSoundFile(const std::filesystem::path& file, const Signal& signal);

/// Throws IoError unless the file holds MPEG audio.
void RequireMp3(const std::filesystem::path& file);

}  // namespace pulselane
