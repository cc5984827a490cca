#pragma once

#include <filesystem>

#include "tools/content/score/Score.h"

namespace pulselane {

/// Draws a song's cover, neon on dark, and writes it as a PNG of 256 x 256.
void WriteCover(const std::filesystem::path& file, const CoverDesign& design);

}  // namespace pulselane
