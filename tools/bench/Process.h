#pragma once

#include <string>
#include <vector>

namespace pulselane {

/// Runs a program, found on the path unless it is named with one, and returns its standard output. Throws `IoError`
/// unless it succeeds, with its standard error in the message.
std::string RunProcess(std::vector<std::string> command);

}  // namespace pulselane
