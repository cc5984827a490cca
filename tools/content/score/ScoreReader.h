#pragma once

#include <filesystem>

#include "tools/content/score/Score.h"

namespace pulselane {

/// Reads a score file (docs/songs.md has the format). Throws ScoreError at the first fault.
Score ReadScore(const std::filesystem::path& file);

}  // namespace pulselane
