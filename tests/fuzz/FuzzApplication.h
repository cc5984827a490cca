#pragma once

#include <filesystem>

namespace pulselane {

/// One headless application for every input of a run, made at the first: making one per input would cost more than
/// the parsing. It has the framework, an empty data folder and no log output, since the log would only slow the run
/// and a fuzzer reports what matters by itself.
const std::filesystem::path& FuzzDataFolder();

}  // namespace pulselane
