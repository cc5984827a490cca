#pragma once

#include <filesystem>

namespace pulselane {

/// Measures the floor and then the game, and prints each figure beside its budget as it comes in. A missed budget is
/// only reported; a measurement that fails throws. What the game stores goes into `scratchFolder`.
void MeasureBudgets(const std::filesystem::path& scratchFolder, bool quick);

/// The same for a build of everything from nothing, without the compiler cache.
void MeasureCleanBuild(const std::filesystem::path& scratchFolder, const std::filesystem::path& sourceFolder);

}  // namespace pulselane
